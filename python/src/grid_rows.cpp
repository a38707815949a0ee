// The rows of a grid plan gathered as columns for Python.
#include "grid_rows.h"

#include <atomic>
#include <limits>
#include <utility>

#include "hea/columns.h"

namespace hea::binding {
namespace {

// One stretch of ranks on its way through the pipeline.
struct RowsChunk {
  hea::RankRange ranks;
  std::uint64_t stop = 0;  // where the worker stopped: ranks.end, or earlier on full rows
  std::uint64_t passed = 0;
  GridRows rows;
};

void store(const GridJob& job, const hea::GridWorker& w, const hea::CompositionView& v,
           GridRows& rows) {
  rows.ranks.push_back(v.rank);
  rows.formulas.push(w.formula);
  for (std::size_t k = 0; k < job.number_slots.size(); ++k)
    rows.numbers[k].push_back(w.row.numbers[static_cast<std::size_t>(job.number_slots[k])]);
  for (std::size_t k = 0; k < job.text_slots.size(); ++k)
    rows.texts[k].push(w.row.texts[static_cast<std::size_t>(job.text_slots[k])]);
}

void shape(const GridJob& job, GridRows& rows) {
  rows.clear();
  rows.numbers.resize(job.number_slots.size());
  rows.texts.resize(job.text_slots.size());
}

struct ChunkWork {
  const GridJob& job;
  std::vector<std::unique_ptr<hea::GridWorker>>& workers;
  std::uint64_t max_rows;  // no stretch needs more rows than the pass takes

  void operator()(RowsChunk& c, unsigned worker) const { run(c, *workers[worker]); }

  // The stretch's compositions from its first rank on, until its end, full rows or the rows
  // the pass takes.
  void run(RowsChunk& c, hea::GridWorker& w) const {
    shape(job, c.rows);
    c.passed = 0;
    c.stop = hea::scan_ranks(job.plan, w, c.ranks, c.passed, [&](const hea::CompositionView& v) {
      store(job, w, v, c.rows);
      return c.rows.size() < max_rows && c.rows.bytes() < hea::kGridChunkBytes;
    });
  }
};

// Takes the stretches in rank order into the pass, up to max_rows rows.
struct RowsWriter {
  const ChunkWork& work;
  hea::GridWorker& own;  // for the rest of a stretch whose rows filled up
  std::atomic<std::uint64_t>& chunk_size;
  std::uint64_t max_rows;
  GridPass& pass;

  bool operator()(RowsChunk& c) {
    const std::size_t bytes = c.rows.bytes();
    if (!take(c)) return false;
    chunk_size.store(hea::next_chunk_size(c.stop - c.ranks.begin, bytes),
                     std::memory_order_relaxed);
    return finish({c.stop, c.ranks.end});
  }

  bool finish(hea::RankRange rest) {
    return hea::finish_stretch<RowsChunk>(
        rest, [this](auto& piece) { work.run(piece, own); },
        [this](auto& piece) { return take(piece); });
  }

  // false once the rows reach max_rows: the pass then ends after its last row.
  bool take(RowsChunk& c) {
    const std::uint64_t room = max_rows - pass.rows;
    const bool full = c.rows.size() >= room;
    if (full) {
      c.rows.truncate(static_cast<std::size_t>(room));
      c.stop = c.rows.ranks.back() + 1;
      c.passed = room;
    }
    pass.evaluated += c.stop - c.ranks.begin;
    pass.passed += c.passed;
    pass.stop = c.stop;
    if (c.rows.size() > 0) {
      pass.rows += c.rows.size();
      pass.blocks.push_back(std::move(c.rows));
    }
    return !full;
  }
};

// Runs the pipeline from begin to the end of the plan's ranks with the workers given.
GridPass run_pass(const GridJob& job, std::vector<std::unique_ptr<hea::GridWorker>>& workers,
                  std::uint64_t begin, std::uint64_t max_rows, unsigned jobs,
                  const StopAsked& stop_asked) {
  GridPass pass;
  pass.stop = begin;
  if (max_rows == 0) return pass;
  const ChunkWork work{job, workers, max_rows};
  std::atomic<std::uint64_t> chunk_size{hea::first_chunk_size(job.plan)};
  RowsWriter writer{work, *workers.back(), chunk_size, max_rows, pass};
  hea::run_grid_pipeline<RowsChunk>(jobs, {begin, job.plan.ranks.end}, chunk_size, work, writer,
                                    [&] { return pass.interrupted = stop_asked(); });
  return pass;
}

}  // namespace

GridJob::GridJob(hea::GridPlan made) : plan(std::move(made)) {
  if (plan.evaluates()) tables.emplace(plan.grid, plan.properties, plan.data.enthalpy);
  for (const int k : plan.columns) {
    const hea::Column& c = hea::column_registry()[static_cast<std::size_t>(k)];
    if (c.kind == hea::ColumnKind::number) number_slots.push_back(c.slot);
    else if (c.slot >= static_cast<int>(hea::TextSlot::status)) text_slots.push_back(c.slot);
  }
}

void TextColumn::truncate(std::size_t rows) {
  ends.resize(rows);
  bytes.resize(rows == 0 ? 0 : ends.back());
}

void TextColumn::clear() {
  bytes.clear();
  ends.clear();
}

std::size_t GridRows::bytes() const {
  std::size_t total = size() * (8 + 8 * numbers.size() + 8 + 8 * texts.size());
  total += formulas.bytes.size();
  for (const TextColumn& column : texts) total += column.bytes.size();
  return total;
}

void GridRows::clear() {
  truncate(0);
}

void GridRows::truncate(std::size_t rows) {
  ranks.resize(rows);
  formulas.truncate(rows);
  for (auto& column : numbers) column.resize(rows);
  for (auto& column : texts) column.truncate(rows);
}

GridPass grid_pass(GridJob& job, std::uint64_t begin, std::uint64_t max_rows, unsigned jobs,
                   const StopAsked& stop_asked) {
  const std::lock_guard lock(job.pass_lock);
  if (job.workers.size() < jobs + 1)
    job.workers = hea::make_grid_workers(*job.tables, job.plan, jobs);
  return run_pass(job, job.workers, begin, max_rows, jobs, stop_asked);
}

GridPass grid_best(const GridJob& job, unsigned jobs, const StopAsked& stop_asked) {
  auto workers = hea::make_grid_workers(*job.tables, job.plan, jobs);
  GridPass pass = run_pass(job, workers, job.plan.ranks.begin,
                           std::numeric_limits<std::uint64_t>::max(), jobs, stop_asked);
  if (pass.interrupted) return pass;
  GridRows best;
  shape(job, best);
  hea::for_each_best(job.plan, workers, [&](const hea::CompositionView& v) {
    store(job, *workers.front(), v, best);
  });
  pass.rows = best.size();
  pass.blocks.assign(1, std::move(best));
  return pass;
}

}  // namespace hea::binding
