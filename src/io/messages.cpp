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

// What the extended reader refused, in words; quoted text is the formula's own.
std::string syntax_error_what(const ExtendedFormulaError& e) {
  const std::string text = printable(e.text, 40);
  using Code = FormulaErrorCode;
  switch (e.code) {
    case Code::empty: return tr("there is nothing to read");
    case Code::too_long:
      return fill(tr("the formula is longer than {1} bytes"), {std::to_string(kMaxFormulaLength)});
    case Code::unexpected_character: return fill(tr("'{1}' has no place in a formula"), {text});
    case Code::small_letter: return fill(tr("'{1}' follows no capital letter"), {text});
    case Code::symbol_too_long:
      return fill(tr("'{1}' is no element symbol (a capital and at most two small letters)"),
                  {text});
    case Code::bad_number: return fill(tr("'{1}' is not an amount"), {text});
    case Code::misplaced_number: return fill(tr("the number '{1}' stands where none may"), {text});
    case Code::number_out_of_range: return fill(tr("the amount '{1}' is out of range"), {text});
    case Code::unbalanced_close: return fill(tr("'{1}' closes no group"), {text});
    case Code::mismatched_close:
      return fill(tr("'{1}' closes a group opened by another kind of bracket"), {text});
    case Code::unclosed_group: return tr("the group opened here is never closed");
    case Code::empty_group: return tr("the group is empty");
    case Code::too_deep:
      return fill(tr("more than {1} groups inside each other"), {std::to_string(kMaxGroupDepth)});
    case Code::too_many_components:
      return fill(tr("more than {1} elements"), {std::to_string(kMaxFormulaComponents)});
    case Code::misplaced_dash: return tr("a '-' where the designation allows none");
    case Code::amount_after_symbol:
      return fill(tr("in a designation the amount comes before the symbol: '{1}'"), {text});
    case Code::missing_dash:
      return fill(tr("two symbols in one part of the designation: '{1}'"), {text});
    case Code::second_balance:
      return tr("a second part without an amount: only one element can be the balance");
    case Code::negative_balance: return tr("the amounts add up to more than 100");
    case Code::empty_share: return tr("the members of this group add up to 0");
    case Code::amount_overflow: return tr("an amount beyond the range of a double");
    case Code::nothing_left: return tr("every amount is 0");
    case Code::no_atomic_mass:
      return fill(tr("no atomic mass for '{1}' (weight percent needs one)"), {text});
  }
  return "";
}

std::string formula_fault_text(const AlloyEvaluation& alloy) {
  const Components& c = alloy.components;
  const std::string word = printable(c.bad_word, 40);
  switch (c.fault) {
    case FormulaFault::extended_syntax:
      return fill(tr("the formula is refused at character {1}: {2}; the alloy's results are nan"),
                  {std::to_string(alloy.syntax_error->position + 1),
                   syntax_error_what(*alloy.syntax_error)});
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

// Names the properties that are 0, that is missing ("" when none is); the radius with its set
// when it is not the element table's.
std::string missing_properties(const ElementProperties& p, RadiusSet radii) {
  std::string names;
  const auto add = [&](double value, std::string name) {
    if (value != 0.0) return;
    if (!names.empty()) names += ", ";
    names += name;
  };
  std::string radius = tr("radius");
  if (radii != RadiusSet::bundled)
    radius += " (" + std::string(radius_sets()[static_cast<std::size_t>(radii)].name) + ")";
  add(p.radius, radius);
  add(p.electronegativity, tr("electronegativity"));
  add(p.melting_point, tr("melting temperature"));
  return names;
}

void add_record_notes(const ElementRecord& record, const ElementProperties& used, RadiusSet radii,
                      int k, std::string_view formula, const LinePlace& place, Notes& notes) {
  const std::string who = printable(record.symbol, 20);
  const std::string missing = missing_properties(used, radii);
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

// What the extended reader did that the formula does not show: merged repeats, dropped zeros.
void add_reading_notes(const ExtendedFormula& read, std::string_view formula,
                       const LinePlace& place, Notes& notes) {
  for (const FormulaNote& note : read.notes) {
    const std::string symbol(note.symbol.text());
    notes.add(describe(place.file, place.line, formula,
                       note.code == FormulaNoteCode::merged
                           ? fill(tr("the symbol '{1}' occurs more than once; its amounts are "
                                     "added"),
                                  {symbol})
                           : fill(tr("the amount of '{1}' is 0; it is left out"), {symbol})));
  }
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

bool is_doubtful(const ElementProperties& p) {
  return p.radius == 0.0 || p.electronegativity == 0.0 || p.melting_point == 0.0 ||
         !EnthalpyMatrix::in_matrix(p.atomic_number);
}

void add_alloy_notes(const AlloyEvaluation& alloy, std::string_view formula,
                     const ElementTable& elements, const LinePlace& place, RecordsNoted& noted,
                     Notes& notes) {
  if (alloy.malformed()) {
    notes.add(describe(place.file, place.line, formula, formula_fault_text(alloy)));
    return;
  }
  if (noted.noted.size() < static_cast<std::size_t>(elements.size()))
    noted.noted.resize(static_cast<std::size_t>(elements.size()), false);
  for (std::size_t i = 0; i < alloy.records.size(); ++i) {
    const int k = alloy.records[i];
    if (k < 0 || noted.noted[static_cast<std::size_t>(k)]) continue;
    noted.noted[static_cast<std::size_t>(k)] = true;
    if (is_doubtful(alloy.properties[i]))
      add_record_notes(elements[k], alloy.properties[i], alloy.radii, k, formula, place, notes);
  }
  if (alloy.extended != nullptr) add_reading_notes(*alloy.extended, formula, place, notes);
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
