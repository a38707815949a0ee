// The pass over the alloy list of the interactive run.
#include "alloy_list.h"

#include <fstream>
#include <string>

#include "alloy.h"
#include "diagnostics.h"
#include "globals.h"
#include "input_file.h"

namespace {

// A line read from a stream opened as text on the system the lists come from: a carriage
// return just before the line feed belongs to the line end.
void drop_line_end_cr(std::string& line, bool ended_by_line_feed) {
  if (ended_by_line_feed && !line.empty() && line.back() == '\r') line.pop_back();
}

void process_line(std::string_view line, const LinePlace& place, AlloyWork& work, Echo& echo,
                  ResultsStore& store, std::string& transcript) {
  Notes notes;
  const LineFields fields = split_line(line);
  const Parameters p = evaluate_alloy(fields.surowa_linijka, work, place, notes);
  transcript.clear();
  append_transcript(transcript, line, fields, work.normalised);
  echo.write(transcript);
  store.append(fields, p);
  print_notes(notes);
}

}  // namespace

void append_transcript(std::string& out, std::string_view line, const LineFields& fields,
                       std::string_view normalised) {
  const auto add = [&](std::string_view label, std::string_view text) {
    out.append(label);
    out.append(text);
    out.push_back('\n');
  };
  add("Pobrana linijka: ", line);
  add("Processing Condition: ", fields.processing_condition);
  add("Struktura: ", fields.struktura);
  add("References: ", fields.references);
  add("Po obrobce: ", normalised);
  out.push_back('\n');
}

void process_alloy_list(std::istream& lista, std::string_view file_name, Echo& echo,
                        ResultsStore& store) {
  skip_byte_order_mark(lista);
  AlloyWork work;
  std::string surowa_linijka_cala, transcript;
  for (std::size_t line_number = 1; !lista.eof(); ++line_number) {
    std::getline(lista, surowa_linijka_cala);
    if (lista.bad() || (lista.fail() && !lista.eof())) {
      warn(describe(file_name, line_number, "blad odczytu; dalsza czesc listy pominieta"));
      break;
    }
    drop_line_end_cr(surowa_linijka_cala, !lista.eof());
    process_line(surowa_linijka_cala, {file_name, line_number}, work, echo, store, transcript);
  }
}

void wczytuje_liste_do_przeliczenia(Echo& echo) {
  std::ifstream lista;
  if (!open_input(lista, kListFile)) {
    warn(describe(kListFile, 0, "nie udalo sie otworzyc listy stopow; wyniki beda bez wierszy"));
    return;
  }
  process_alloy_list(lista, kListFile, echo, wyniki);
}
