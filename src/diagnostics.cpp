// Warnings on stderr: formatting of the place and the once-per-run filter.
#include "diagnostics.h"

#include <cstdio>
#include <unordered_set>

namespace {

constexpr std::size_t kShownFormula = 60;

// once_keys already printed in this run; written only by print_notes(), on one thread.
std::unordered_set<int> printed_once;

}  // namespace

std::string printable(std::string_view text, std::size_t max) {
  std::string shown;
  for (char c : text.substr(0, max)) {
    const auto byte = static_cast<unsigned char>(c);
    shown.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
  }
  if (text.size() > max) shown += "...";
  return shown;
}

std::string describe(std::string_view file, std::size_t line, std::string_view message) {
  std::string text(file);
  if (line > 0) {
    text += ':';
    text += std::to_string(line);
  }
  text += ": ";
  text += message;
  return text;
}

std::string describe(std::string_view file, std::size_t line, std::string_view formula,
                     std::string_view message) {
  std::string text = "wzor '";
  text += printable(formula, kShownFormula);
  text += "': ";
  text += message;
  return describe(file, line, text);
}

void warn(std::string_view text) {
  std::string line = "hea-params: ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void print_notes(Notes& notes) {
  for (const Note& note : notes.items) {
    if (note.once_key >= 0 && !printed_once.insert(note.once_key).second) continue;
    warn(note.text);
  }
  notes.clear();
}
