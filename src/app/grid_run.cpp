// The grid subcommand: stretches of ranks through the ordered pipeline, each composition
// evaluated from its counts, tested, and written, kept for the ranking or counted.
#include "grid_run.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exit_status.h"
#include "grid_plan.h"
#include "hea/evaluator.h"
#include "hea/findings.h"
#include "hea/grid_evaluation.h"
#include "hea/output_format.h"
#include "hea/pipeline.h"
#include "hea/top_selection.h"
#include "progress.h"
#include "results_output.h"
#include "signals.h"

namespace hea {
namespace {

// Chunks hold at most kMaxChunk compositions, and a chunk's table stops growing once it has
// passed kChunkBytes: the ring of chunks in flight stays within a few tens of megabytes whatever
// share of the rows passes, as the batch mode's does.
constexpr std::uint64_t kMaxChunk = 1 << 16;
constexpr std::uint64_t kMinChunk = 1 << 10;
constexpr std::size_t kChunkBytes = 1 << 20;

// One stretch of ranks on its way through the pipeline.
struct GridChunk {
  RankRange ranks;
  std::uint64_t stop = 0;  // where the worker stopped: ranks.end, or earlier on a full table
  std::string output;      // its rows in the chosen format
  std::uint64_t passed = 0;
};

// What one worker thread keeps from chunk to chunk, on cache lines of its own: the evaluator and
// the row are written for every composition.
struct alignas(64) GridWorker {
  GridWorker(const GridTables& tables, const GridPlan& plan)
      : evaluator(tables),
        list_path(plan.data, plan.reading),
        top(plan.top ? plan.top->k : 1, plan.top && plan.top->ascending) {}
  GridEvaluator evaluator;
  Evaluator list_path;  // the printed formula read back, for its STATUS only
  std::string status;
  Parameters parameters{};          // of the composition being worked on
  const double* fractions = nullptr;  // its mole fractions, valid while it is worked on
  Row row;
  std::string formula;
  AlloyEvaluation alloy;  // the further columns' input, as the list path would have it
  LiteratureWork literature;
  TopSelection top;
};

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
  fill_literature_columns(needs, a, plan.data, plan.radius_unit_pm, w.literature, w.row);
}

// The row's numbers: the seven parameters, and the further columns needs asks for.
void put_numbers(const GridPlan& plan, GridWorker& w, const CompositionView& v,
                 const Parameters& p, const double* fractions, const LiteratureNeeds& needs) {
  w.parameters = p;
  w.fractions = fractions;
  put_parameters(p, w.row.numbers);
  if (needs.any()) fill_further(plan, w, v, needs);
}

// The evaluated composition's row as the list path writes the row of its formula: the formula,
// the numbers, the shown further columns, and empty list words. What is doubtful about a row
// depends on its elements alone (no data, missing pairs): its STATUS is the list path's for the
// printed formula, read back only for the rows written.
void append_row(const GridPlan& plan, const TableWriter& table, GridWorker& w,
                const CompositionView& v, std::string& out) {
  if (plan.shown_needs.any()) fill_further(plan, w, v, plan.shown_needs);
  w.formula.clear();
  append_formula(plan.grid, v, w.formula);
  w.row.text(TextSlot::formula) = w.formula;
  if (plan.shows_status) {
    w.status.clear();
    append_status(w.status, w.list_path.evaluate(w.formula).findings);
    w.row.text(TextSlot::status) = w.status;
  }
  table.append_row(out, w.row);
}

struct ChunkWork {
  const GridPlan& plan;
  const TableWriter& table;
  std::vector<std::unique_ptr<GridWorker>>& workers;

  void operator()(GridChunk& c, unsigned worker) const { run(c, *workers[worker]); }

  // The chunk's compositions from its first rank on, until its end or a full table.
  void run(GridChunk& c, GridWorker& w) const {
    c.output.clear();
    c.passed = 0;
    c.stop = for_each_evaluated(plan.grid, w.evaluator, c.ranks.begin, c.ranks.end,
                                [&](const CompositionView& v, const Parameters& p,
                                    const double* fractions) {
      put_numbers(plan, w, v, p, fractions, plan.scan_needs);
      if (plan.filter && !plan.filter->matches(w.row.numbers.data())) return true;
      ++c.passed;
      if (plan.top)
        w.top.offer(w.row.numbers[static_cast<std::size_t>(plan.top->slot)], v.rank);
      else if (!plan.count_only)
        append_row(plan, table, w, v, c.output);
      return c.output.size() < kChunkBytes;
    });
  }
};

// Compositions for the next chunk, from how many bytes of table the last one gave: about half a
// full table's worth, so that the share of rows passing may double before a table fills.
std::uint64_t next_chunk_size(const GridChunk& c) {
  const std::uint64_t n = c.stop - c.ranks.begin;
  if (c.output.empty()) return kMaxChunk;
  return std::clamp<std::uint64_t>(n * (kChunkBytes / 2) / c.output.size(), kMinChunk, kMaxChunk);
}

struct ChunkWriter {
  OutputFile& out;
  Progress& progress;
  const ChunkWork& work;
  GridWorker& own;  // for the rest of a chunk whose table filled up
  std::atomic<std::uint64_t>& chunk_size;
  std::uint64_t done = 0;  // compositions evaluated
  std::uint64_t passed = 0;
  int status = kExitOk;

  bool operator()(const GridChunk& c) {
    if (!take(c)) return false;
    chunk_size.store(next_chunk_size(c), std::memory_order_relaxed);
    return finish(RankRange{c.stop, c.ranks.end});
  }

  // The rest of a chunk cut short, evaluated here in pieces of one table each, in grid order.
  bool finish(RankRange rest) {
    GridChunk piece;
    while (rest.begin < rest.end) {
      piece.ranks = rest;
      work.run(piece, own);
      if (!take(piece)) return false;
      rest.begin = piece.stop;
    }
    return true;
  }

  bool take(const GridChunk& c) {
    if (!write(c.output)) return false;
    done += c.stop - c.ranks.begin;
    passed += c.passed;
    progress.update(done, 0);
    return true;
  }

  bool write(std::string_view bytes) {
    if (bytes.empty() || write_results(out, bytes)) return true;
    status = kExitFailure;
    return false;
  }
};

}  // namespace

namespace {

// Compositions of the first chunk: when rows are written, as many as fill about half a table
// should every one pass; later chunks follow the share that passes.
std::uint64_t first_chunk_size(const GridPlan& plan, std::size_t columns) {
  if (plan.top || plan.count_only) return kMaxChunk;
  const std::uint64_t row_bytes = 16 * columns + 8 * plan.spec.elements.size() + 16;
  return std::clamp<std::uint64_t>(kChunkBytes / 2 / row_bytes, kMinChunk, kMaxChunk);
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
    for_each_evaluated(plan.grid, w.evaluator, ranked.rank, ranked.rank + 1,
                       [&](const CompositionView& v, const Parameters& p, const double* c) {
                         put_numbers(plan, w, v, p, c, {});
                         append_row(plan, table, w, v, out);
                         return true;
                       });
  }
  return out;
}

// The pipeline over the run's ranks, the last worker kept for the writer's own use.
void run_pipeline(const BatchOptions& o, const GridPlan& plan, const ChunkWork& work,
                  ChunkWriter& writer) {
  std::uint64_t next = plan.ranks.begin;
  const auto read = [&](GridChunk& c) {
    if (next >= plan.ranks.end) return false;
    const std::uint64_t size = writer.chunk_size.load(std::memory_order_relaxed);
    c.ranks = {next, next + std::min(plan.ranks.end - next, size)};
    next = c.ranks.end;
    return true;
  };
  run_ordered_pipeline<GridChunk>(o.jobs, 2 * o.jobs + 2, read, work, writer);
}

// The header, the pipeline; then the ranking's rows or the count.
int screen(const BatchOptions& o, const GridPlan& plan, OutputFile& out) {
  const TableWriter table(o.format, plan.columns);
  const GridTables tables(plan.grid, plan.properties, plan.data.enthalpy);
  std::vector<std::unique_ptr<GridWorker>> workers;
  for (unsigned k = 0; k <= o.jobs; ++k) workers.push_back(std::make_unique<GridWorker>(tables, plan));
  const ChunkWork work{plan, table, workers};
  Progress progress;
  progress.enabled = isatty(STDERR_FILENO) == 1 && !out.to_terminal();
  progress.total_alloys = plan.ranks.end - plan.ranks.begin;
  std::atomic<std::uint64_t> chunk_size{first_chunk_size(plan, plan.columns.size())};
  ChunkWriter writer{out, progress, work, *workers.back(), chunk_size};
  std::string header;
  if (!plan.count_only) table.append_header(header);
  if (!writer.write(header)) return writer.status;
  run_pipeline(o, plan, work, writer);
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
  return with_results_file(o.output, {"", o.elements, o.enthalpy}, [&](OutputFile& out) {
    if (plan->evaluates()) return screen(o, *plan, out);
    const std::uint64_t size = plan->ranks.end - plan->ranks.begin;
    return write_results(out, count_table(o.format, size, size)) ? kExitOk : kExitFailure;
  });
}

}  // namespace hea
