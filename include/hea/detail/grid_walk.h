// The walk over a grid's compositions in rank order: for_each_composition, the cursor that
// drives it and the segments it goes through, which the grid kernels walk directly. Part of
// hea/composition_grid.h, which includes it; kept apart as the hot loop's inner workings.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>

#include "hea/composition_grid.h"

namespace hea {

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

}  // namespace hea
