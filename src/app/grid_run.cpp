// The grid subcommand: stretches of ranks through the ordered pipeline, each composition
// evaluated from its counts, tested, and written, kept for the ranking or counted.
#include "grid_run.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exit_status.h"
#include "grid_scan.h"
#include "hea/output_format.h"
#include "progress.h"
#include "results_output.h"
#include "signals.h"

namespace hea {
namespace {

// One stretch of ranks on its way through the pipeline.
struct GridChunk {
  RankRange ranks;
  std::uint64_t stop = 0;  // where the worker stopped: ranks.end, or earlier on a full table
  std::string output;      // its rows in the chosen format
  std::uint64_t passed = 0;
};

struct ChunkWork {
  const GridPlan& plan;
  const TableWriter& table;
  std::vector<std::unique_ptr<GridWorker>>& workers;

  void operator()(GridChunk& c, unsigned worker) const { run(c, *workers[worker]); }

  // The chunk's compositions from its first rank on, until its end or a full table.
  void run(GridChunk& c, GridWorker& w) const {
    c.output.clear();
    c.passed = 0;
    c.stop = scan_ranks(plan, w, c.ranks, c.passed, [&](const CompositionView&) {
      table.append_row(c.output, w.row);
      return c.output.size() < kGridChunkBytes;
    });
  }
};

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
    chunk_size.store(next_chunk_size(c.stop - c.ranks.begin, c.output.size()),
                     std::memory_order_relaxed);
    return finish(RankRange{c.stop, c.ranks.end});
  }

  bool finish(RankRange rest) {
    return finish_stretch<GridChunk>(
        rest, [this](auto& piece) { work.run(piece, own); },
        [this](auto& piece) { return take(piece); });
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

// The K best rows of all workers, best first.
std::string top_rows(const GridPlan& plan, const TableWriter& table,
                     std::vector<std::unique_ptr<GridWorker>>& workers) {
  std::string out;
  for_each_best(plan, workers,
                [&](const CompositionView&) { table.append_row(out, workers.front()->row); });
  return out;
}

// The header, the pipeline; then the ranking's rows or the count.
int screen(const BatchOptions& o, const GridPlan& plan, OutputFile& out) {
  const TableWriter table(o.format, plan.columns);
  const GridTables tables(plan.grid, plan.properties, plan.data.enthalpy,
                          grid_kernel_named(std::getenv("HEA_GRID_KERNEL")));
  std::vector<std::unique_ptr<GridWorker>> workers = make_grid_workers(tables, plan, o.jobs);
  const ChunkWork work{plan, table, workers};
  Progress progress;
  progress.enabled = isatty(STDERR_FILENO) == 1 && !out.to_terminal();
  progress.total_alloys = plan.ranks.end - plan.ranks.begin;
  std::atomic<std::uint64_t> chunk_size{first_chunk_size(plan)};
  ChunkWriter writer{out, progress, work, *workers.back(), chunk_size};
  std::string header;
  if (!plan.count_only) table.append_header(header);
  if (!writer.write(header)) return writer.status;
  run_grid_pipeline<GridChunk>(o.jobs, plan.ranks, chunk_size, work, writer, [] { return false; });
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
