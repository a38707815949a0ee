// One pass of a grid plan over its ranks, shared by the program's tables and the Python module's
// frames: the worker of a thread, the evaluation of a stretch of ranks into rows, the K best
// rows again from their ranks, and the pipeline of stretches with its adaptive sizes.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "grid_plan.h"
#include "hea/columns.h"
#include "hea/evaluator.h"
#include "hea/grid_evaluation.h"
#include "io/pipeline.h"
#include "hea/top_selection.h"

namespace hea {

// What one worker thread keeps from stretch to stretch, on cache lines of its own: the evaluator
// and the row are written for every composition.
struct alignas(64) GridWorker {
  GridWorker(const GridTables& tables, const GridPlan& plan)
      : evaluator(tables),
        list_path(plan.data, plan.reading),
        top(plan.top ? plan.top->k : 1, plan.top && plan.top->ascending) {}
  GridEvaluator evaluator;
  Evaluator list_path;  // the printed formula read back, for its STATUS only
  std::string status;
  Parameters parameters{};            // of the composition being worked on
  const double* fractions = nullptr;  // its mole fractions, valid while it is worked on
  Row row;
  std::string formula;
  AlloyEvaluation alloy;  // the further columns' input, as the list path would have it
  LiteratureWork literature;
  TopSelection top;
};

// The workers of a run: one for each of jobs threads, and one more for the writer's own use.
std::vector<std::unique_ptr<GridWorker>> make_grid_workers(const GridTables& tables,
                                                           const GridPlan& plan, unsigned jobs);

// The row's numbers: the seven parameters, and the further columns needs asks for.
void put_numbers(const GridPlan& plan, GridWorker& w, const CompositionView& v,
                 const Parameters& p, const double* fractions, const LiteratureNeeds& needs);

// The rest of the row of an evaluated composition as the list path has the row of its formula:
// the shown further columns, the formula text and the STATUS. What is doubtful about a row
// depends on its elements alone (no data, missing pairs): its STATUS is the list path's for the
// printed formula, read back only for the rows shown.
void complete_row(const GridPlan& plan, GridWorker& w, const CompositionView& v);

// Evaluates the ranks [begin, end): each composition's numbers, the conditions, and for one that
// passes its offer to the ranking, or (neither ranking nor count) on_row(view) with w.row
// complete; false from on_row stops the stretch. passed counts the compositions that pass.
// Returns the rank after the last one evaluated.
template <class OnRow>
std::uint64_t scan_ranks(const GridPlan& plan, GridWorker& w, RankRange ranks,
                         std::uint64_t& passed, OnRow&& on_row) {
  return for_each_evaluated(
      plan.grid, w.evaluator, ranks.begin, ranks.end,
      [&](const CompositionView& v, const Parameters& p, const double* fractions) {
        put_numbers(plan, w, v, p, fractions, plan.scan_needs);
        if (plan.filter && !plan.filter->matches(w.row.numbers.data())) return true;
        ++passed;
        if (plan.top) {
          w.top.offer(w.row.numbers[static_cast<std::size_t>(plan.top->slot)], v.rank);
          return true;
        }
        if (plan.count_only) return true;
        complete_row(plan, w, v);
        return on_row(v);
      });
}

// The K best rows of all workers' rankings, best first, each evaluated once more from its rank
// by the first worker and handed to on_row(view) with its row complete.
template <class OnRow>
void for_each_best(const GridPlan& plan, std::vector<std::unique_ptr<GridWorker>>& workers,
                   OnRow&& on_row) {
  TopSelection best(plan.top->k, plan.top->ascending);
  for (const auto& w : workers) best.merge(w->top);
  GridWorker& w = *workers.front();
  for (const RankedRow& ranked : best.best_first()) {
    for_each_evaluated(plan.grid, w.evaluator, ranked.rank, ranked.rank + 1,
                       [&](const CompositionView& v, const Parameters& p, const double* c) {
                         put_numbers(plan, w, v, p, c, {});
                         complete_row(plan, w, v);
                         on_row(v);
                         return true;
                       });
  }
}

// Stretches hold at most kMaxGridChunk compositions, and a stretch's rows stop growing once they
// take kGridChunkBytes: the ring of stretches in flight stays within a few tens of megabytes
// whatever share of the rows passes, as the batch mode's chunks do.
inline constexpr std::uint64_t kMaxGridChunk = 1 << 16;
inline constexpr std::uint64_t kMinGridChunk = 1 << 10;
inline constexpr std::size_t kGridChunkBytes = 1 << 20;

// Compositions of the first stretch: when rows are kept, as many as fill about half a stretch
// should every one pass; later stretches follow the share that passes (next_chunk_size).
std::uint64_t first_chunk_size(const GridPlan& plan);

// Compositions for the next stretch, from the last one's: `evaluated` compositions gave `bytes`
// of rows. About half a full stretch's worth, so that the share passing may double first.
std::uint64_t next_chunk_size(std::uint64_t evaluated, std::size_t bytes);

// The rest of a stretch cut short (its rows filled up), on the writer's thread: evaluated in
// pieces by run(Chunk&), from its ranks to its stop, and each handed to take(Chunk&) in rank
// order; false when take stops the run.
template <class Chunk, class Run, class Take>
bool finish_stretch(RankRange rest, Run&& run, Take&& take) {
  Chunk piece;
  while (rest.begin < rest.end) {
    piece.ranks = rest;
    run(piece);
    if (!take(piece)) return false;
    rest.begin = piece.stop;
  }
  return true;
}

// Runs the ordered pipeline over the plan's ranks in stretches: Chunk has RankRange ranks, set
// here, and the sizes come from chunk_size, which the writer updates. stop_asked() (called once
// a stretch, on the reading thread) ends the run early when it returns true.
template <class Chunk, class Work, class Write, class StopAsked>
void run_grid_pipeline(unsigned jobs, RankRange ranks, std::atomic<std::uint64_t>& chunk_size,
                       Work&& work, Write&& write, StopAsked&& stop_asked) {
  std::uint64_t next = ranks.begin;
  const auto read = [&](Chunk& c) {
    if (next >= ranks.end || stop_asked()) return false;
    const std::uint64_t size = chunk_size.load(std::memory_order_relaxed);
    c.ranks = {next, next + std::min(ranks.end - next, size)};
    next = c.ranks.end;
    return true;
  };
  run_ordered_pipeline<Chunk>(jobs, 2 * jobs + 2, read, work, write);
}

}  // namespace hea
