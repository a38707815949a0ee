// The grid subcommand: stretches of ranks through the ordered pipeline, each composition
// evaluated from its counts, tested, and written, kept for the ranking or counted.
#include "grid_run.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exit_status.h"
#include "grid_plan.h"
#include "hea/evaluator.h"
#include "hea/grid_evaluation.h"
#include "hea/output_format.h"
#include "hea/pipeline.h"
#include "hea/top_selection.h"
#include "progress.h"
#include "results_output.h"
#include "signals.h"

namespace hea {
namespace {

// One stretch of ranks on its way through the pipeline.
struct GridChunk {
  RankRange ranks;
  std::string output;  // its rows in the chosen format
  std::uint64_t passed = 0;
};

// What one worker thread keeps from chunk to chunk.
struct GridWorker {
  GridWorker(const GridTables& tables, const GridPlan& plan)
      : evaluator(tables), top(plan.top ? plan.top->k : 1, plan.top && plan.top->ascending) {}
  GridEvaluator evaluator;
  Parameters parameters{};  // of the composition evaluated last
  Row row;
  std::string formula;
  AlloyEvaluation alloy;  // the further columns' input, as the list path would have it
  LiteratureWork literature;
  TopSelection top;
};

// The further columns of the composition the worker's evaluator holds: its components handed to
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
    a.components.fractions.push_back(w.evaluator.fractions()[j]);
    a.properties.push_back(plan.properties[v.index[j]]);
    a.records.push_back(plan.records[v.index[j]]);
  }
  a.parameters = w.parameters;
  fill_literature_columns(needs, a, plan.data, plan.radius_unit_pm, w.literature, w.row);
}

// The row's numbers: the seven parameters, and the further columns needs asks for.
void evaluate(const GridPlan& plan, GridWorker& w, const CompositionView& v,
              const LiteratureNeeds& needs) {
  w.parameters = w.evaluator.evaluate(v);
  put_parameters(w.parameters, w.row.numbers);
  if (needs.any()) fill_further(plan, w, v, needs);
}

// The evaluated composition's row as the list path writes the row of its formula: the formula,
// the numbers, the shown further columns, and empty list words.
void append_row(const GridPlan& plan, const TableWriter& table, GridWorker& w,
                const CompositionView& v, std::string& out) {
  if (plan.shown_needs.any()) fill_further(plan, w, v, plan.shown_needs);
  w.formula.clear();
  append_formula(plan.grid, v, w.formula);
  w.row.text(TextSlot::formula) = w.formula;
  table.append_row(out, w.row);
}

struct ChunkWork {
  const GridPlan& plan;
  const TableWriter& table;
  std::vector<std::unique_ptr<GridWorker>>& workers;

  void operator()(GridChunk& c, unsigned worker) const {
    GridWorker& w = *workers[worker];
    c.output.clear();
    c.passed = 0;
    for_each_composition(plan.grid, c.ranks.begin, c.ranks.end, [&](const CompositionView& v) {
      evaluate(plan, w, v, plan.scan_needs);
      if (plan.filter && !plan.filter->matches(w.row.numbers.data())) return;
      ++c.passed;
      if (plan.top)
        w.top.offer(w.row.numbers[static_cast<std::size_t>(plan.top->slot)], v.rank);
      else if (!plan.count_only)
        append_row(plan, table, w, v, c.output);
    });
  }
};

struct ChunkWriter {
  OutputFile& out;
  Progress& progress;
  std::uint64_t done = 0;  // compositions evaluated
  std::uint64_t passed = 0;
  int status = kExitOk;

  bool operator()(const GridChunk& c) {
    if (!write(c.output)) return false;
    done += c.ranks.end - c.ranks.begin;
    passed += c.passed;
    progress.update(done, 0);
    return true;
  }

  bool write(std::string_view bytes) {
    if (bytes.empty() || write_output(out, bytes)) return true;
    status = kExitFailure;
    return false;
  }
};

}  // namespace

namespace {

// Compositions a chunk holds: when rows are written, as many as keep a chunk's table within
// about a megabyte should every one pass (so that the ring of chunks stays within a few tens of
// megabytes, as the batch mode's does); else enough that handing chunks out costs nothing.
std::uint64_t chunk_compositions(const GridPlan& plan, std::size_t columns) {
  constexpr std::uint64_t kCounted = 1 << 16;
  if (plan.top || plan.count_only) return kCounted;
  const std::uint64_t row_bytes = 16 * columns + 8 * plan.spec.elements.size() + 16;
  return std::clamp<std::uint64_t>((std::uint64_t{1} << 20) / row_bytes, 1024, kCounted);
}

// The --count table: the compositions this run went through and those that pass.
std::string count_table(OutputFormat format, std::uint64_t compositions, std::uint64_t passing) {
  const std::string a = std::to_string(compositions), b = std::to_string(passing);
  switch (format) {
    case OutputFormat::csv: return "COMPOSITIONS,PASSING\r\n" + a + "," + b + "\r\n";
    case OutputFormat::jsonl: return "{\"COMPOSITIONS\":" + a + ",\"PASSING\":" + b + "}\n";
    case OutputFormat::wyniki: return "COMPOSITIONS\tPASSING\r\n" + a + "\t" + b + "\t\r\n";
    case OutputFormat::tsv: break;
  }
  return "COMPOSITIONS\tPASSING\n" + a + "\t" + b + "\n";
}

// The K best rows of all workers, best first, each evaluated once more from its rank.
std::string top_rows(const GridPlan& plan, const TableWriter& table,
                     std::vector<std::unique_ptr<GridWorker>>& workers) {
  TopSelection best(plan.top->k, plan.top->ascending);
  for (const auto& w : workers) best.merge(w->top);
  std::string out;
  GridWorker& w = *workers.front();
  for (const RankedRow& ranked : best.best_first()) {
    for_each_composition(plan.grid, ranked.rank, ranked.rank + 1, [&](const CompositionView& v) {
      evaluate(plan, w, v, {});
      append_row(plan, table, w, v, out);
    });
  }
  return out;
}

// The pipeline over the run's ranks; then the ranking's rows or the count.
int screen(const BatchOptions& o, const GridPlan& plan, OutputFile& out) {
  Progress progress;
  progress.enabled = isatty(STDERR_FILENO) == 1;
  progress.total_alloys = plan.ranks.end - plan.ranks.begin;
  ChunkWriter writer{out, progress};
  const TableWriter table(o.format, o.columns);
  std::string header;
  if (!plan.count_only) table.append_header(header);
  if (!writer.write(header)) return writer.status;
  const GridTables tables(plan.grid, plan.properties, plan.data.enthalpy);
  std::vector<std::unique_ptr<GridWorker>> workers;
  for (unsigned k = 0; k < o.jobs; ++k) workers.push_back(std::make_unique<GridWorker>(tables, plan));
  const std::uint64_t step = chunk_compositions(plan, o.columns.size());
  std::uint64_t next = plan.ranks.begin;
  const auto read = [&](GridChunk& c) {
    if (next >= plan.ranks.end) return false;
    c.ranks = {next, std::min(plan.ranks.end, next + step)};
    next = c.ranks.end;
    return true;
  };
  run_ordered_pipeline<GridChunk>(o.jobs, 2 * o.jobs + 2, read, ChunkWork{plan, table, workers},
                                  writer);
  progress.clear();
  if (writer.status != kExitOk) return writer.status;
  if (plan.top) writer.write(top_rows(plan, table, workers));
  if (plan.count_only) writer.write(count_table(o.format, writer.done, writer.passed));
  return writer.status;
}

}  // namespace

int run_grid(const BatchOptions& o) {
  ignore_file_size_signal();
  int status = kExitOk;
  const std::optional<GridPlan> plan = plan_grid(o, status);
  if (!plan) return status;
  return write_results(o.output, [&](OutputFile& out) {
    if (plan->evaluates()) return screen(o, *plan, out);
    const std::uint64_t size = plan->ranks.end - plan->ranks.begin;
    return write_output(out, count_table(o.format, size, size)) ? kExitOk : kExitFailure;
  });
}

}  // namespace hea
