// The composition grid of a layout (hea/grid_layout.h): exact counts, ranks, enumeration in rank
// order, the ranks of a shard and the formula text of a composition.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "hea/grid_layout.h"

namespace hea {

// The tables behind counts and ranks: one layer holds (pick maximum + 1) * (N + 1) entries
// (16 bytes each while it is worked out), the rank table (elements - 1) layers of 8 bytes.
// These caps keep the working memory of one grid under about 256 MiB.
inline constexpr std::size_t kGridMaxLayerEntries = std::size_t{1} << 23;
inline constexpr std::size_t kGridMaxTableEntries = std::size_t{1} << 24;

// An exact count; overflow when it passes 2^64 - 1 (value is then UINT64_MAX).
struct GridCount {
  std::uint64_t value = 0;
  bool overflow = false;
};

// The number of compositions of a grid, by dynamic programming over elements, present count
// and remaining sum: O(M * (pick max + 1) * N) time, one layer of memory, never enumeration.
GridParse<GridCount> count_grid(const GridLayout& layout);

// The counts an element may take in a grid: 0 when zero_ok, and [low, high] (low >= 1; empty
// when low > high).
struct GridRange {
  bool zero_ok = false;
  std::uint32_t low = 1;
  std::uint32_t high = 0;
};

// The grid ready for ranks: the layout with its table of suffix counts. Built by build_grid.
class Grid {
 public:
  const GridLayout& layout() const { return layout_; }
  std::uint32_t steps() const { return layout_.steps; }
  std::size_t size() const { return layout_.elements.size(); }
  // Compositions in the grid, ranks 0 .. total() - 1.
  std::uint64_t total() const { return total_; }
  // Printed amount of one step in formula texts (see append_formula).
  std::uint32_t formula_unit() const { return unit_; }
  // The counts listed element i may take.
  const GridRange& range(std::size_t i) const { return ranges_[i]; }
  // Whether a composition may hold that many present elements.
  bool pick_allows(std::uint32_t present) const {
    return !layout_.pick || (pick_min_ <= present && present <= pick_max_);
  }

 private:
  friend struct GridAccess;
  // Per row of the table: the least and greatest sum with a nonzero count (low > high when
  // none).
  struct Support {
    std::uint32_t low = 1;
    std::uint32_t high = 0;
  };
  GridLayout layout_;
  std::uint64_t total_ = 0;
  std::uint32_t unit_ = 1;
  std::size_t piece_chars_ = 0;  // the longest symbol and amount of a formula
  std::uint32_t pick_min_ = 0;
  std::uint32_t pick_max_ = 0;
  std::size_t pick_dim_ = 1;  // present counts tracked: pick max + 1, or 1 without pick
  std::vector<GridRange> ranges_;
  // Suffix counts F(i, p, s) for i in 1 .. M-1: compositions of elements i .. M-1 summing to s
  // that keep p + their present count in the pick range; capped at 2^64 - 1, which is exact
  // below every rank.
  std::vector<std::uint64_t> table_;
  std::vector<Support> support_;
};

// The grid of a layout; errors bad_layout, grid_too_large, too_many_compositions. Ranks follow the
// lexicographic order of (c_1, ..., c_M) ascending: the first listed element varies slowest.
GridParse<Grid> build_grid(GridLayout layout);

// The composition of a rank; false (counts untouched) when rank >= total. counts holds size()
// entries, one per listed element in steps. O(M * N).
bool unrank(const Grid& grid, std::uint64_t rank, std::span<std::uint32_t> counts);

// The rank of counts (one per listed element, in steps); nullopt when they are not in the grid.
std::optional<std::uint64_t> rank_of(const Grid& grid, std::span<const std::uint32_t> counts);

// A range of ranks [begin, end).
struct RankRange {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

// Compositions of the grid in range: its part inside [0, total).
std::uint64_t range_size(const Grid& grid, RankRange range);


// Shard I of N: [floor((I-1) * T / N), floor(I * T / N)) in exact 128-bit arithmetic. The
// shards of one N are disjoint, cover [0, T), differ in size by at most 1 and follow each other
// in rank order.
RankRange shard_range(std::uint64_t total, Shard shard);

// One composition as the enumeration shows it. The pointers stay valid during the callback
// only.
struct CompositionView {
  std::uint64_t rank = 0;
  std::uint64_t mask = 0;         // bit i: listed element i is present; precomputations per
                                  // element set can be keyed by it (a change of set is a
                                  // change of mask)
  std::uint32_t size = 0;         // present elements
  const std::uint8_t* index = nullptr;   // index[j]: listed index of present element j, ascending
  const std::uint32_t* count = nullptr;  // count[j]: its count in steps; they sum to N
  const std::uint32_t* counts = nullptr;  // counts[i]: listed element i's count, 0 when absent
};

// A stretch of the last two elements' counts with one set of present elements: the
// second-to-last element takes first .. last, the last one the rest. Used by
// for_each_composition.
struct GridSegment {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::uint8_t slot_a = 0;  // where the second-to-last count goes in CompositionView::count
  std::uint8_t slot_b = 0;  // where the last count goes
  std::uint32_t size = 0;
  std::uint64_t mask = 0;
};

// An odometer over a grid: the counts of all but the last two elements (the prefix) with the
// segments that complete it. for_each_composition drives it. Stepping the last prefix element
// by one, with the same elements present, is done here in a few loads and stores; any other
// step of the prefix walks the table in next_prefix.
class GridCursor {
 public:
  explicit GridCursor(const Grid& grid);
  // Puts the cursor on rank; false when rank >= total.
  bool seek(std::uint64_t rank);
  // The next prefix that has compositions; false after the last one.
  bool next_run() { return bump() || next_prefix(); }
  // The segments of the current prefix, the first one starting at the sought rank.
  std::span<const GridSegment> segments() const { return {segments_, segment_count_}; }
  // The sum left to the last two elements.
  std::uint32_t rest() const { return rem_[prefix_]; }
  void enter(const GridSegment& segment) {
    index_[segment.slot_a] = a_;
    index_[segment.slot_b] = b_;
  }
  void put(const GridSegment& segment, std::uint32_t count_a, std::uint32_t count_b) {
    counts_[a_] = count_a;
    counts_[b_] = count_b;
    count_[segment.slot_a] = count_a;
    count_[segment.slot_b] = count_b;
  }
  CompositionView view() const { return {0, 0, 0, index_, count_, counts_}; }

 private:
  static constexpr std::uint8_t kSpareA = kGridMaxElements;  // slots of absent elements
  static constexpr std::uint8_t kSpareB = kGridMaxElements + 1;

  // One step up of the last prefix element when it stays present and keeps compositions.
  [[gnu::always_inline]] bool bump() {
    if (bump_row_ == nullptr) return false;
    const std::size_t j = prefix_ - 1;
    const std::uint32_t v = counts_[j] + 1;
    if (v > bump_last_ || bump_row_[rem_[j] - v] == 0) return false;
    counts_[j] = v;
    count_[bump_slot_] = v;
    rem_[prefix_] = rem_[j] - v;
    make_segments();
    return true;
  }

  // The segments of the last two elements for the current prefix, in rank order: the
  // second-to-last absent, both present, the last absent.
  [[gnu::always_inline]] void make_segments() {
    const std::uint32_t rest = rem_[prefix_];
    const std::uint32_t present = present_[prefix_];
    const auto slot = static_cast<std::uint8_t>(present);
    const std::uint64_t mask = mask_[prefix_];
    const std::uint64_t bit_b = std::uint64_t{1} << b_;
    segment_count_ = 0;
    if (ra_.zero_ok && allows(rb_, rest) && pick_ok_[present + (rest > 0 ? 1 : 0)]) {
      segments_[segment_count_++] =
          rest > 0 ? GridSegment{0, 0, kSpareA, slot, present + 1, mask | bit_b}
                   : GridSegment{0, 0, kSpareA, kSpareB, present, mask};
    }
    const std::uint32_t low = std::max(ra_.low, rest > rb_.high ? rest - rb_.high : 0);
    if (rest >= rb_.low && low <= std::min(ra_.high, rest - rb_.low) && pick_ok_[present + 2]) {
      segments_[segment_count_++] =
          GridSegment{low, std::min(ra_.high, rest - rb_.low), slot,
                      static_cast<std::uint8_t>(slot + 1), present + 2,
                      mask | std::uint64_t{1} << a_ | bit_b};
    }
    if (rest > 0 && allows(ra_, rest) && rb_.zero_ok && pick_ok_[present + 1]) {
      segments_[segment_count_++] =
          GridSegment{rest, rest, slot, kSpareB, present + 1, mask | std::uint64_t{1} << a_};
    }
  }
  static bool allows(const GridRange& range, std::uint32_t count) {
    return count == 0 ? range.zero_ok : range.low <= count && count <= range.high;
  }

  bool next_prefix();
  void fill_prefix(std::size_t from);
  void place(std::size_t j);
  void refresh_prefix(std::size_t from);
  void settle();

  const Grid* grid_;
  std::size_t prefix_ = 0;  // elements before the last two
  std::uint8_t a_ = 0;      // the second-to-last element (kSpareA when there is one element)
  std::uint8_t b_ = 0;      // the last element
  GridRange ra_;            // their counts (ra_ takes only 0 for a lone element)
  GridRange rb_;
  bool pick_ok_[kGridMaxElements + 3] = {};  // pick_ok_[k]: the pick allows k present
  const std::uint64_t* bump_row_ = nullptr;  // the table row the bump checks, if it may run
  std::uint32_t bump_last_ = 0;              // the greatest count the bump may reach
  std::uint8_t bump_slot_ = 0;               // the bumped element's slot in count_
  std::size_t segment_count_ = 0;
  GridSegment segments_[3];
  std::uint32_t counts_[kGridMaxElements + 1] = {};  // one spare for a lone element's partner
  std::uint32_t count_[kGridMaxElements + 2] = {};
  std::uint8_t index_[kGridMaxElements + 2] = {};
  std::uint32_t rem_[kGridMaxElements + 1] = {};      // rem_[j]: N minus the counts before j
  std::uint32_t present_[kGridMaxElements + 1] = {};  // present elements before j
  std::uint64_t mask_[kGridMaxElements + 1] = {};     // their mask
};

// The walk under for_each_composition, a segment at a time: run(cursor, segment, rest, view,
// rank) for each segment of the ranks [begin, end) (end cut to total) in rank order, view's mask
// and size set to the segment's, rank the rank of its first composition; run puts the counts of
// what it shows, advances rank over it, stops at end and returns false to end the walk. Returns
// the rank after the last composition shown.
template <class Run>
std::uint64_t for_each_segment(const Grid& grid, std::uint64_t begin, std::uint64_t end,
                               Run&& run) {
  if (begin >= end || begin >= grid.total()) return begin;
  GridCursor cursor(grid);
  cursor.seek(begin);
  CompositionView view = cursor.view();
  std::uint64_t rank = begin;
  for (;;) {
    const std::uint32_t rest = cursor.rest();
    for (const GridSegment& segment : cursor.segments()) {
      cursor.enter(segment);
      view.mask = segment.mask;
      view.size = segment.size;
      if (!run(cursor, segment, rest, view, rank)) return rank;
    }
    if (!cursor.next_run()) return rank;
  }
}

// Calls f(const CompositionView&) on the compositions of ranks [begin, end) of the grid (end
// is cut to total), in rank order. f may return bool: false stops the walk. Returns the rank
// after the last one shown: where a later call would go on. Memory is constant; the start
// costs one unrank.
template <class F>
std::uint64_t for_each_composition(const Grid& grid, std::uint64_t begin, std::uint64_t end,
                                   F&& f) {
  if (end > grid.total()) end = grid.total();
  return for_each_segment(grid, begin, end, [&](GridCursor& cursor, const GridSegment& segment,
                                                std::uint32_t rest, CompositionView& view,
                                                std::uint64_t& rank) {
    for (std::uint32_t a = segment.first; a <= segment.last; ++a) {
      cursor.put(segment, a, rest - a);
      view.rank = rank++;
      if constexpr (std::is_same_v<std::invoke_result_t<F&, const CompositionView&>, bool>) {
        if (!f(static_cast<const CompositionView&>(view))) return false;
      } else {
        f(static_cast<const CompositionView&>(view));
      }
      if (rank == end) return false;
    }
    return true;
  });
}

// Appends the formula of a composition: present elements in listed order, each symbol followed
// by its whole printed amount count * formula_unit(), 1 written as "1" (Fe1Ni99). With
// formula_unit() = 100 / N when N divides 100, the amounts are at.% and sum to 100
// (Al5Co25Cr25Fe25Ni20 at step 0.05); otherwise they are in steps and sum to N (Fe3Ni5 at step
// 0.125). Mole fractions read back as amount / sum of amounts. No allocation once out has
// grown to the longest formula.
void append_formula(const Grid& grid, const CompositionView& view, std::string& out);

}  // namespace hea
