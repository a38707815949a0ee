// The console transcript of an alloy line.
#include "transcript.h"

namespace hea {

void append_transcript(std::string& out, std::string_view line, const LineFields& fields,
                       std::string_view normalised) {
  const auto add = [&](std::string_view label, std::string_view text) {
    out.append(label);
    out.append(text);
    out.push_back('\n');
  };
  add("Pobrana linijka: ", line);
  add("Processing Condition: ", fields.condition);
  add("Struktura: ", fields.structure);
  add("References: ", fields.source);
  add("Po obrobce: ", normalised);
  out.push_back('\n');
}

}  // namespace hea
