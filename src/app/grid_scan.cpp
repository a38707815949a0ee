// One pass of a grid plan over its ranks: the workers, the rows of evaluated compositions and
// the sizes of the stretches.
#include "grid_scan.h"

#include "hea/findings.h"
#include "hea/literature_columns.h"

namespace hea {
namespace {

// The further columns of the composition being worked on: its components handed to
// fill_literature_columns as an evaluated formula of them would be.
void fill_further(const GridPlan& plan, GridWorker& w, const CompositionView& v,
                  const LiteratureNeeds& needs) {
  AlloyEvaluation& a = w.alloy;
  a.components.symbols.clear();
  a.components.fractions.clear();
  a.properties.clear();
  a.records.clear();
  for (std::uint32_t j = 0; j < v.size; ++j) {
    a.components.symbols.push_back(plan.symbol(v.index[j]));
    a.components.fractions.push_back(w.fractions[j]);
    a.properties.push_back(plan.properties[v.index[j]]);
    a.records.push_back(plan.records[v.index[j]]);
  }
  a.parameters = w.parameters;
  fill_literature_columns(needs, a, plan.data, plan.radius_unit_pm, w.literature, w.row,
                          plan.temperature);
}

}  // namespace

std::vector<std::unique_ptr<GridWorker>> make_grid_workers(const GridTables& tables,
                                                           const GridPlan& plan, unsigned jobs) {
  std::vector<std::unique_ptr<GridWorker>> workers;
  for (unsigned k = 0; k <= jobs; ++k) workers.push_back(std::make_unique<GridWorker>(tables, plan));
  return workers;
}

void put_numbers(const GridPlan& plan, GridWorker& w, const CompositionView& v,
                 const Parameters& p, const double* fractions, const LiteratureNeeds& needs) {
  w.parameters = p;
  w.fractions = fractions;
  put_parameters(p, w.row.numbers);
  if (needs.any()) fill_further(plan, w, v, needs);
}

void complete_row(const GridPlan& plan, GridWorker& w, const CompositionView& v) {
  if (plan.shown_needs.any()) fill_further(plan, w, v, plan.shown_needs);
  w.formula.clear();
  append_formula(plan.grid, v, w.formula);
  w.row.text(TextSlot::formula) = w.formula;
  if (plan.shows_status) {
    w.status.clear();
    append_status(w.status, w.list_path.evaluate(w.formula).findings);
    w.row.text(TextSlot::status) = w.status;
  }
}

std::uint64_t first_chunk_size(const GridPlan& plan) {
  if (plan.top || plan.count_only) return kMaxGridChunk;
  const std::uint64_t row_bytes = 16 * plan.columns.size() + 8 * plan.layout.elements.size() + 16;
  return std::clamp<std::uint64_t>(kGridChunkBytes / 2 / row_bytes, kMinGridChunk, kMaxGridChunk);
}

std::uint64_t next_chunk_size(std::uint64_t evaluated, std::size_t bytes) {
  if (bytes == 0) return kMaxGridChunk;
  return std::clamp<std::uint64_t>(evaluated * (kGridChunkBytes / 2) / bytes, kMinGridChunk,
                                   kMaxGridChunk);
}

}  // namespace hea
