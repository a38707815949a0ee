// The rows of a grid plan gathered as columns for Python: the wanted numbers, the formulas and
// the computed texts of the compositions that pass, with their grid ranks, on worker threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grid_plan.h"
#include "grid_scan.h"
#include "hea/grid_evaluation.h"

namespace hea::binding {

// A plan with the tables its evaluation reads, which keep the plan's grid and matrix by
// reference: made once, then run any number of times.
struct GridJob {
  explicit GridJob(hea::GridPlan made);
  hea::GridPlan plan;
  std::optional<hea::GridTables> tables;  // none for a count that needs no evaluation
  std::vector<int> number_slots;          // the number columns of plan.columns
  std::vector<int> text_slots;            // its computed text columns (status, verdicts, ...)
  // The workers of row passes, kept from pass to pass (a piece of a few rows would otherwise
  // spend most of its time setting up a worker a thread); one pass at a time uses them.
  std::mutex pass_lock;
  std::vector<std::unique_ptr<hea::GridWorker>> workers;
};

// The texts of a column one after another, without a heap block a row: row k's text is
// bytes[ends[k - 1], ends[k]).
struct TextColumn {
  std::string bytes;
  std::vector<std::size_t> ends;

  void push(std::string_view text) {
    bytes += text;
    ends.push_back(bytes.size());
  }
  std::string_view at(std::size_t k) const {
    const std::size_t begin = k == 0 ? 0 : ends[k - 1];
    return std::string_view(bytes).substr(begin, ends[k] - begin);
  }
  void truncate(std::size_t rows);
  void clear();
};

// Rows as columns: numbers[k] of number_slots[k], texts[k] of text_slots[k].
struct GridRows {
  std::vector<std::uint64_t> ranks;
  TextColumn formulas;
  std::vector<std::vector<double>> numbers;
  std::vector<TextColumn> texts;

  std::size_t size() const { return ranks.size(); }
  std::size_t bytes() const;  // what the rows take, for the size of the next stretch
  void clear();
  void truncate(std::size_t rows);  // keeps the first rows
};

// One run over ranks of the plan: its rows in blocks of rank order (a block a stretch, so that
// no row is copied on the way; they are copied once, into Python's arrays).
struct GridPass {
  std::vector<GridRows> blocks;
  std::size_t rows = 0;
  std::uint64_t stop = 0;       // the rank after the last one evaluated
  std::uint64_t evaluated = 0;  // compositions evaluated
  std::uint64_t passed = 0;     // of them, those that pass the conditions
  bool interrupted = false;     // stop_asked() ended the run before the end of its ranks
};

using StopAsked = std::function<bool()>;

// The rows of the passing compositions from rank begin to the end of the plan's ranks, in
// rank order, ending with the row that makes max_rows (stop then follows it). Without rows
// (a ranking or a count) it runs the whole range and counts.
GridPass grid_pass(GridJob& job, std::uint64_t begin, std::uint64_t max_rows,
                   unsigned jobs, const StopAsked& stop_asked);

// The plan's K best rows over its ranks, best first (the plan has a ranking).
GridPass grid_best(const GridJob& job, unsigned jobs, const StopAsked& stop_asked);

}  // namespace hea::binding
