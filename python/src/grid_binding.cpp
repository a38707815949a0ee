// The compiled part of hea_params.grid.
#include "grid_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "grid_rows.h"
#include "hea/top_selection.h"
#include "python_text.h"
#include "reference_tables.h"
#include "signal_check.h"

namespace hea::binding {
namespace py = pybind11;
namespace {

// The grid's arguments as the program's grid options: texts as the command line gives them.
struct GridArguments {
  std::vector<std::string> elements;
  std::string step, pick;
  std::vector<std::string> where;
  std::string top, by;
  bool ascending = false;
  bool count = false;
  std::string shard;
  std::vector<int> columns;  // registry indexes
  std::string radii;
};

hea::BatchOptions batch_options(GridArguments a) {
  hea::BatchOptions o;
  const hea::RadiusSetInfo* set = hea::find_radius_set(a.radii);
  if (set == nullptr) throw py::value_error("unknown radius set '" + a.radii + "'");
  o.reading.radii = set->set;
  o.columns = std::move(a.columns);
  o.grid = hea::GridOptions{std::move(a.elements), std::move(a.step), std::move(a.pick),
                            std::move(a.where),    std::move(a.top),  std::move(a.by),
                            a.ascending,           a.count,           std::move(a.shard)};
  return o;
}

// (job or None, [warning], refusal): the warnings are shown before the refusal is raised.
py::tuple plan_grid(const ReferenceTables& tables, GridArguments arguments) {
  const hea::BatchOptions o = batch_options(std::move(arguments));
  hea::GridPlanReport report;
  std::optional<hea::GridPlan> plan = hea::make_grid_plan(o, *tables.data, report);
  py::list warnings;
  for (const std::string& text : report.warnings) warnings.append(python_text(text));
  py::object job = py::none();
  if (plan) job = py::cast(std::make_shared<GridJob>(std::move(*plan)));
  return py::make_tuple(job, warnings, python_text(report.refusal));
}

// One column of every block into one array: column(block) is the block's vector.
template <class T, class Column>
py::array_t<T> array_of(const GridPass& pass, Column&& column) {
  py::array_t<T> array(static_cast<py::ssize_t>(pass.rows));
  T* out = array.mutable_data();
  for (const GridRows& block : pass.blocks) out = std::copy_n(column(block).data(), block.size(), out);
  return array;
}

template <class Column>
py::list texts_of(const GridPass& pass, Column&& column) {
  py::list list(pass.rows);
  std::size_t row = 0;
  for (const GridRows& block : pass.blocks) {
    const TextColumn& texts = column(block);
    for (std::size_t k = 0; k < block.size(); ++k) list[row++] = python_text(texts.at(k));
  }
  return list;
}

// {"ranks": uint64 array, "formulas": [str], "numbers": {slot: float64 array}, "texts":
// {slot: [str]}, "stop", "evaluated", "passed"}.
py::dict pass_dict(const GridJob& job, const GridPass& pass) {
  py::dict numbers, texts;
  for (std::size_t k = 0; k < job.number_slots.size(); ++k)
    numbers[py::int_(job.number_slots[k])] =
        array_of<double>(pass, [k](const GridRows& b) -> auto& { return b.numbers[k]; });
  for (std::size_t k = 0; k < job.text_slots.size(); ++k)
    texts[py::int_(job.text_slots[k])] =
        texts_of(pass, [k](const GridRows& b) -> auto& { return b.texts[k]; });
  py::dict out;
  out["ranks"] = array_of<std::uint64_t>(pass, [](const GridRows& b) -> auto& { return b.ranks; });
  out["formulas"] = texts_of(pass, [](const GridRows& b) -> auto& { return b.formulas; });
  out["numbers"] = std::move(numbers);
  out["texts"] = std::move(texts);
  out["stop"] = pass.stop;
  out["evaluated"] = pass.evaluated;
  out["passed"] = pass.passed;
  return out;
}

// Runs a pass without the interpreter lock; Ctrl-C raises KeyboardInterrupt.
template <class Run>
GridPass unlocked(Run&& run) {
  SignalCheck check;
  GridPass pass;
  {
    py::gil_scoped_release released;
    pass = run([&check] { return check(); });
  }
  if (pass.interrupted) throw py::error_already_set();
  return pass;
}

py::dict rows(GridJob& job, std::uint64_t begin, std::uint64_t max_rows, unsigned jobs) {
  if (!job.tables || job.plan.top || job.plan.count_only)
    throw std::logic_error("Grid.rows: a plan of rows is needed");
  begin = std::clamp(begin, job.plan.ranks.begin, job.plan.ranks.end);
  return pass_dict(job, unlocked([&](const StopAsked& stop) {
                     return grid_pass(job, begin, max_rows, jobs, stop);
                   }));
}

py::dict best(const GridJob& job, unsigned jobs) {
  if (!job.plan.top) throw std::logic_error("Grid.best: a plan with a ranking is needed");
  return pass_dict(job, unlocked([&](const StopAsked& stop) {
                     return grid_best(job, jobs, stop);
                   }));
}

// (compositions, passing) of the plan's ranks; without conditions from the count alone.
py::tuple count(GridJob& job, unsigned jobs) {
  const std::uint64_t size = job.plan.ranks.end - job.plan.ranks.begin;
  if (!job.plan.evaluates()) return py::make_tuple(size, size);
  const GridPass pass = unlocked([&](const StopAsked& stop) {
    return grid_pass(job, job.plan.ranks.begin, std::numeric_limits<std::uint64_t>::max(), jobs,
                     stop);
  });
  return py::make_tuple(pass.evaluated, pass.passed);
}

}  // namespace

void define_grid(py::module_& m) {
  py::class_<GridJob, std::shared_ptr<GridJob>>(m, "Grid", "A planned grid: see hea_params.grid.")
      .def_property_readonly("total", [](const GridJob& j) { return j.plan.total; },
                             "Compositions of the whole grid.")
      .def_property_readonly("ranks", [](const GridJob& j) {
        return py::make_tuple(j.plan.ranks.begin, j.plan.ranks.end);
      }, "The ranks [begin, end) this plan evaluates: its shard.")
      .def("rows", &rows, py::arg("begin"), py::arg("max_rows"), py::arg("jobs"),
           "The passing rows from rank begin on, at most max_rows of them.")
      .def("best", &best, py::arg("jobs"), "The K best rows, best first.")
      .def("count", &count, py::arg("jobs"), "(compositions, passing) of the plan's ranks.");
  m.def(
      "printed_values",
      [](const py::array_t<double, py::array::c_style | py::array::forcecast>& values) {
        py::array_t<double> out(values.size());
        for (py::ssize_t k = 0; k < values.size(); ++k)
          out.mutable_data()[k] = hea::printed_value(values.data()[k]);
        return out;
      },
      py::arg("values"),
      "Each value as its six-decimal text reads back: the key that rankings order rows by.");
  m.def(
      "plan_grid",
      [](const ReferenceTables& tables, std::vector<std::string> elements, std::string step,
         std::string pick, std::vector<std::string> where, std::string top, std::string by,
         bool ascending, bool count, std::string shard, std::vector<int> columns,
         std::string radii) {
        return plan_grid(tables, {std::move(elements), std::move(step), std::move(pick),
                                  std::move(where), std::move(top), std::move(by), ascending,
                                  count, std::move(shard), std::move(columns), std::move(radii)});
      },
      py::arg("tables"), py::arg("elements"), py::arg("step"), py::arg("pick"), py::arg("where"),
      py::arg("top"), py::arg("by"), py::arg("ascending"), py::arg("count"), py::arg("shard"),
      py::arg("columns"), py::arg("radii"),
      "(Grid or None, [warning], refusal) of the grid's texts, as the program's grid options.");
}

}  // namespace hea::binding
