// The rows of a planned screen gathered as columns for Python: the wanted numbers, the formulas
// and the computed texts of the compositions that pass, with their grid ranks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hea/screen.h"

namespace hea::binding {

// A planned screen with the row slots Python asks for: made once, then run any number of times.
struct GridJob {
  explicit GridJob(std::shared_ptr<const hea::ScreenPlan> made);
  std::shared_ptr<const hea::ScreenPlan> plan;
  std::vector<int> number_slots;  // the number columns of the screen's columns
  std::vector<int> text_slots;    // its computed text columns (status, verdicts, ...)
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
};

// Rows as columns: numbers[k] of number_slots[k], texts[k] of text_slots[k].
struct GridRows final : hea::RowSink::Batch {
  explicit GridRows(const GridJob& job);
  const GridJob* job;
  std::vector<std::uint64_t> ranks;
  TextColumn formulas;
  std::vector<std::vector<double>> numbers;
  std::vector<TextColumn> texts;

  void add(std::uint64_t rank, const hea::Row& row) override;
  std::size_t size() const override { return ranks.size(); }
  std::size_t bytes() const override;
  void clear() override;  // and shaped again after a move
  void truncate(std::size_t rows) override;
};

// One run over ranks of the plan: its rows in blocks of rank order (a block a stretch, so that
// no row is copied on the way; they are copied once, into Python's arrays).
struct GridPass {
  std::vector<GridRows> blocks;
  std::size_t rows = 0;
  hea::ScreenTotals totals;
};

// The rows of the passing compositions from rank begin to the end of the plan's ranks, in rank
// order, ending with the row that makes max_rows; with a ranking, the K best, best first;
// without rows (a count), the totals alone.
GridPass grid_pass(const GridJob& job, std::uint64_t begin, std::uint64_t max_rows, unsigned jobs,
                   const std::function<bool()>& stop_asked);

}  // namespace hea::binding
