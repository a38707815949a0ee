// The evaluation of a Python list of formulas.
#include "evaluate_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <chrono>
#include <new>

#include "formula_batch.h"
#include "formula_texts.h"
#include "python_text.h"

namespace hea::binding {
namespace py = pybind11;
namespace {

// Lets Ctrl-C end a long evaluation: at most every 100 ms the calling thread takes the lock
// and runs the signal handlers, so that other Python threads are hardly held up.
class SignalCheck {
 public:
  bool operator()() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(100)) return false;
    last_ = now;
    py::gil_scoped_acquire lock;
    return PyErr_CheckSignals() != 0;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

py::tuple note_tuple(const RowNote& note) {
  return py::make_tuple(note.row, python_text(note.text));
}

py::dict results(const RunNotes& run, py::dict numbers, const FormulaTexts& texts) {
  py::list notes;
  for (const RowNote& note : run.shown) notes.append(note_tuple(note));
  py::dict out;
  out["numbers"] = std::move(numbers);
  out["formulas"] = texts.column;
  out["notes"] = std::move(notes);
  out["more_notes"] = run.more;
  out["stop"] = run.stop ? py::object(note_tuple(*run.stop)) : py::none();
  return out;
}

}  // namespace

py::dict evaluate_list(const py::list& formulas, const ReferenceTables& tables,
                       const EvaluateRequest& request) {
  const FormulaTexts texts = formula_texts(formulas);
  FormulaBatch batch{texts.views, tables.data.get(), {}, request.strict};
  py::dict numbers;
  for (const int slot : request.number_slots) {
    py::array_t<double> column(static_cast<py::ssize_t>(texts.views.size()));
    batch.columns.at(static_cast<std::size_t>(slot)) = column.mutable_data();
    numbers[py::int_(slot)] = std::move(column);
  }
  const RowPlan plan{texts.views.size(), 4096, request.jobs, request.note_limit};
  RunNotes run;
  {
    py::gil_scoped_release unlocked;
    run = evaluate_formulas(batch, plan, SignalCheck{});
  }
  if (run.interrupted) throw py::error_already_set();
  if (run.out_of_memory) throw std::bad_alloc();  // MemoryError in Python
  return results(run, std::move(numbers), texts);
}

}  // namespace hea::binding
