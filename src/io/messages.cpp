// The texts the user reads about doubtful input.
#include "hea/messages.h"

#include "hea/translation.h"

namespace hea {
namespace {

constexpr std::size_t kShownFormula = 60;

std::string data_issue_place(const DataIssue& issue) {
  const std::string entry = std::to_string(issue.entry);
  if (issue.file == DataIssue::File::elements) return fill(tr("record {1}"), {entry});
  return fill(tr("number {1} (row {2}, column {3})"),
              {entry, std::to_string(issue.row()), std::to_string(issue.column())});
}

std::string formula_fault_text(const Components& c) {
  const std::string word = printable(c.bad_word, 40);
  switch (c.fault) {
    case FormulaFault::count_not_a_number:
      return fill(tr("the count '{1}' is not a decimal number; the alloy's results are nan"),
                  {word});
    case FormulaFault::count_out_of_range:
      return fill(tr("the count '{1}' is beyond the range of a double; the alloy's results are "
                     "nan"),
                  {word});
    case FormulaFault::missing_count:
      return fill(tr("the symbol '{1}' has no count; the alloy's results are nan"), {word});
    case FormulaFault::too_many_components:
      return fill(tr("more than {1} components (the sum over pairs would take too long); the "
                     "alloy's results are nan"),
                  {std::to_string(kMaxComponents)});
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
  add(p.radius, tr("radius"));
  add(p.electronegativity, tr("electronegativity"));
  add(p.melting_point, tr("melting temperature"));
  return names;
}

void add_record_notes(const ElementRecord& record, int k, std::string_view formula,
                      const LinePlace& place, Notes& notes) {
  const std::string who = printable(record.symbol, 20);
  const std::string missing = missing_properties(record.properties);
  if (!missing.empty())
    notes.add(describe(place.file, place.line, formula,
                       fill(tr("the element '{1}' has no data ({2} = 0); the result rests on "
                               "that zero"),
                            {who, missing})),
              kOnceMissingData + k);
  const std::int32_t z = record.properties.atomic_number;
  if (!EnthalpyMatrix::in_matrix(z))
    notes.add(describe(place.file, place.line, formula,
                       fill(tr("the element '{1}' has the atomic number {2}, outside the "
                               "enthalpy matrix (0..90); enthalpy and omega are nan"),
                            {who, std::to_string(z)})),
              kOnceAtomicNumber + k);
}

// "'A', 'B', 'C' (and 4 more)": at most five names, so that a huge formula gives one short note.
std::string name_some(const NameList& list) {
  std::string text;
  std::size_t shown = 0;
  for (std::string_view name : list.names) {
    if (shown == 5) break;
    text += (shown++ ? ", '" : "'") + printable(name, 20) + "'";
  }
  if (list.names.size() > shown)
    text += fill(tr(" (and {1} more)"), {std::to_string(list.names.size() - shown)});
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
  return describe(file, line,
                  fill(tr("formula '{1}': {2}"), {printable(formula, kShownFormula), message}));
}

std::string data_issue_text(const DataIssue& issue, std::string_view file_name) {
  std::string what;
  const std::string word = printable(issue.word, 40);
  switch (issue.code) {
    case DataIssue::Code::ends_early: what = tr("the file ends before the data does"); break;
    case DataIssue::Code::out_of_range:
      what = fill(tr("the number '{1}' is out of range"), {word});
      break;
    case DataIssue::Code::not_a_number:
      what = fill(tr("the word '{1}' is not a number"), {word});
      break;
    case DataIssue::Code::too_large:
      what = fill(tr("the file goes on past {1} bytes, far more than a table holds; it is read "
                     "no further"),
                  {std::to_string(issue.limit)});
      break;
    case DataIssue::Code::word_too_long:
      what = fill(tr("the word '{1}' is longer than {2} bytes"),
                  {word, std::to_string(issue.limit)});
      break;
  }
  const char* consequence = issue.file == DataIssue::File::elements
                                ? tr("the records after it repeat the last values read")
                                : tr("the pairs after it have an enthalpy of 0");
  return describe(file_name, 0,
                  fill(tr("{1}: {2}; {3}"), {data_issue_place(issue), what, consequence}));
}

void add_cut_line_note(std::string_view formula, const LinePlace& place, Notes& notes) {
  const std::string limit = std::to_string(kMaxLineBytes);
  notes.add(describe(place.file, place.line, formula,
                     fill(tr("the line is longer than {1} bytes: only its first {1} bytes are "
                             "read, and the alloy's results are nan"),
                          {limit})));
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
                       fill(tr("unknown element symbol {1}; counted with zeros"),
                            {name_some(alloy.unknown)})));
  if (!alloy.repeated.empty())
    notes.add(describe(place.file, place.line, formula,
                       fill(tr("the symbol {1} occurs more than once; each occurrence is a "
                               "component of its own"),
                            {name_some(alloy.repeated)})));
}

}  // namespace hea
