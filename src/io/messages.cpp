// The texts the user reads about doubtful input.
#include "hea/messages.h"

namespace hea {
namespace {

constexpr std::size_t kShownFormula = 60;

std::string data_issue_place(const DataIssue& issue) {
  if (issue.file == DataIssue::File::elements) return "rekord " + std::to_string(issue.entry);
  return "liczba " + std::to_string(issue.entry) + " (wiersz " + std::to_string(issue.row()) +
         ", kolumna " + std::to_string(issue.column()) + ")";
}

std::string formula_fault_text(const Components& c) {
  const std::string word = printable(c.bad_word, 40);
  switch (c.fault) {
    case FormulaFault::count_not_a_number:
      return "liczba atomow '" + word + "' nie jest liczba dziesietna; wyniki stopu to nan";
    case FormulaFault::count_out_of_range:
      return "liczba atomow '" + word + "' jest poza zakresem liczb double; wyniki stopu to nan";
    case FormulaFault::missing_count:
      return "symbol '" + word + "' nie ma liczby atomow; wyniki stopu to nan";
    case FormulaFault::too_many_components:
      return "wiecej niz " + std::to_string(kMaxComponents) +
             " skladnikow (entalpia par bylaby liczona zbyt dlugo); wyniki stopu to nan";
    case FormulaFault::none:
      break;
  }
  return "";
}

// Names the properties of a record that are 0, that is missing ("" when none is).
std::string missing_properties(const ElementProperties& p) {
  std::string names;
  const auto add = [&](double value, const char* name) {
    if (value != 0.0) return;
    if (!names.empty()) names += ", ";
    names += name;
  };
  add(p.radius, "promien");
  add(p.electronegativity, "elektroujemnosc");
  add(p.melting_point, "temperatura topnienia");
  return names;
}

void add_record_notes(const ElementRecord& record, int k, std::string_view formula,
                      const LinePlace& place, Notes& notes) {
  const std::string who = "pierwiastek '" + printable(record.symbol, 20) + "'";
  const std::string missing = missing_properties(record.properties);
  if (!missing.empty())
    notes.add(describe(place.file, place.line, formula,
                       who + " nie ma danych (" + missing + " = 0); wynik opiera sie na zerze"),
              kOnceMissingData + k);
  const std::int32_t z = record.properties.atomic_number;
  if (!EnthalpyMatrix::in_matrix(z))
    notes.add(describe(place.file, place.line, formula,
                       who + " ma liczbe atomowa " + std::to_string(z) +
                           " spoza tablicy entalpii (0..90); entalpia i omega to nan"),
              kOnceAtomicNumber + k);
}

// "'A', 'B', 'C' (i 4 innych)": at most five names, so that a huge formula gives one short note.
std::string name_some(const NameList& list) {
  std::string text;
  std::size_t shown = 0;
  for (std::string_view name : list.names) {
    if (shown == 5) break;
    text += (shown++ ? ", '" : "'") + printable(name, 20) + "'";
  }
  if (list.names.size() > shown)
    text += " (i " + std::to_string(list.names.size() - shown) + " innych)";
  return text;
}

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

std::string data_issue_text(const DataIssue& issue, std::string_view file_name) {
  std::string what;
  const std::string word = printable(issue.word, 40);
  switch (issue.code) {
    case DataIssue::Code::ends_early: what = "plik konczy sie przed koncem danych"; break;
    case DataIssue::Code::out_of_range: what = "liczba '" + word + "' jest poza zakresem"; break;
    case DataIssue::Code::not_a_number: what = "slowo '" + word + "' nie jest liczba"; break;
  }
  const char* consequence = issue.file == DataIssue::File::elements
                                ? "; kolejne rekordy powtarzaja ostatnie wartosci"
                                : "; dalsze pary maja entalpie 0";
  return describe(file_name, 0, data_issue_place(issue) + ": " + what + consequence);
}

bool record_is_doubtful(const ElementRecord& record) {
  const ElementProperties& p = record.properties;
  return p.radius == 0.0 || p.electronegativity == 0.0 || p.melting_point == 0.0 ||
         !EnthalpyMatrix::in_matrix(p.atomic_number);
}

void add_alloy_notes(const AlloyEvaluation& alloy, std::string_view formula,
                     const ElementTable& elements, const LinePlace& place, RecordsNoted& noted,
                     Notes& notes) {
  if (alloy.malformed()) {
    notes.add(describe(place.file, place.line, formula, formula_fault_text(alloy.components)));
    return;
  }
  if (noted.noted.size() < static_cast<std::size_t>(elements.size()))
    noted.noted.resize(static_cast<std::size_t>(elements.size()), false);
  for (const int k : alloy.records) {
    if (k < 0 || noted.noted[static_cast<std::size_t>(k)]) continue;
    noted.noted[static_cast<std::size_t>(k)] = true;
    if (record_is_doubtful(elements[k])) add_record_notes(elements[k], k, formula, place, notes);
  }
  if (!alloy.unknown.empty())
    notes.add(describe(place.file, place.line, formula,
                       "nieznany symbol pierwiastka " + name_some(alloy.unknown) +
                           "; liczy sie z zerami"));
  if (!alloy.repeated.empty())
    notes.add(describe(place.file, place.line, formula,
                       "symbol " + name_some(alloy.repeated) +
                           " wystepuje wiecej niz raz; kazde wystapienie to osobny skladnik"));
}

}  // namespace hea
