// One line of an alloy list as both list runs take it.
#include "list_line.h"

namespace hea {

TakenLine take_line(ListLineWork& w, std::string_view line, const LinePlace& place, bool cut) {
  TakenLine t{split_line(line), nullptr, {}, cut};
  const AlloyEvaluation& alloy = w.evaluator.evaluate(t.fields.formula);
  t.alloy = &alloy;
  t.found = alloy.findings | line_findings(t.fields);
  if (cut) {
    t.found.add(Finding::malformed);
    add_cut_line_note(t.fields.formula, place, w.notes);
  } else {
    add_line_notes(t.fields, place, w.notes);
    if (w.evaluator.reads_as_formula(t.fields.condition)) {
      t.found.add(Finding::split_formula);
      add_split_formula_note(t.fields, place, w.notes);
    }
    add_alloy_notes(alloy, t.fields.formula, w.evaluator.data().elements, place, w.noted,
                    w.notes);
    add_further_column_notes(w.rows.needs(), alloy, t.fields.formula, w.evaluator.data(), place,
                             w.notes);
  }
  return t;
}

}  // namespace hea
