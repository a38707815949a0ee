// The evaluation of a Python list of formulas.
#include "evaluate_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <new>

#include "formula_batch.h"
#include "formula_texts.h"
#include "python_text.h"
#include "signal_check.h"

namespace hea::binding {
namespace py = pybind11;
namespace {

py::tuple note_tuple(const RowNote& note) {
  return py::make_tuple(note.row, python_text(note.text));
}

py::dict results(const RunNotes& run, py::dict numbers, py::dict computed,
                 const FormulaTexts& texts) {
  py::list notes;
  for (const RowNote& note : run.shown) notes.append(note_tuple(note));
  py::dict out;
  out["numbers"] = std::move(numbers);
  out["texts"] = std::move(computed);
  out["formulas"] = texts.column;
  out["notes"] = std::move(notes);
  out["more_notes"] = run.more;
  out["stop"] = run.stop ? py::object(note_tuple(*run.stop)) : py::none();
  return out;
}

// The wanted columns, from their slots.
std::vector<int> columns_of_slots(const std::vector<int>& number_slots,
                                               const std::vector<int>& text_slots) {
  std::vector<int> columns;
  for (std::size_t k = 0; k < hea::column_registry().size(); ++k) {
    const hea::Column& c = hea::column_registry()[k];
    const auto& slots = c.kind == hea::ColumnKind::number ? number_slots : text_slots;
    if (std::find(slots.begin(), slots.end(), c.slot) != slots.end())
      columns.push_back(static_cast<int>(k));
  }
  return columns;
}

}  // namespace

py::dict evaluate_list(const py::list& formulas, const ReferenceTables& tables,
                       const EvaluateRequest& request) {
  const FormulaTexts texts = formula_texts(formulas);
  if (!request.row_kelvin.empty() && request.row_kelvin.size() != texts.views.size())
    throw py::value_error("one temperature per formula is needed");
  FormulaBatch batch{texts.views, tables.data.get(), {}, {}, request.reading, {},
                     request.temperature, request.row_kelvin, request.strict};
  py::dict numbers;
  std::vector<int> wanted;
  for (const int slot : request.number_slots) {
    py::array_t<double> column(static_cast<py::ssize_t>(texts.views.size()));
    batch.columns.at(static_cast<std::size_t>(slot)) = column.mutable_data();
    numbers[py::int_(slot)] = std::move(column);
  }
  std::vector<std::vector<std::string>> computed(request.text_slots.size());
  for (std::size_t k = 0; k < request.text_slots.size(); ++k) {
    computed[k].resize(texts.views.size());
    batch.texts.at(static_cast<std::size_t>(request.text_slots[k])) = computed[k].data();
  }
  batch.row_columns = columns_of_slots(request.number_slots, request.text_slots);
  const RowPlan plan{texts.views.size(), 4096, request.jobs, request.note_limit};
  RunNotes run;
  {
    py::gil_scoped_release unlocked;
    run = evaluate_formulas(batch, plan, SignalCheck{});
  }
  if (run.interrupted) throw py::error_already_set();
  if (run.out_of_memory) throw std::bad_alloc();  // MemoryError in Python
  py::dict text_columns;
  for (std::size_t k = 0; k < request.text_slots.size(); ++k) {
    py::list column(computed[k].size());
    for (std::size_t row = 0; row < computed[k].size(); ++row)
      column[row] = python_text(computed[k][row]);
    text_columns[py::int_(request.text_slots[k])] = std::move(column);
  }
  return results(run, std::move(numbers), std::move(text_columns), texts);
}

}  // namespace hea::binding
