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

// Appends the formula of a composition: present elements in listed order, each symbol followed
// by its whole printed amount count * formula_unit(), 1 written as "1" (Fe1Ni99). With
// formula_unit() = 100 / N when N divides 100, the amounts are at.% and sum to 100
// (Al5Co25Cr25Fe25Ni20 at step 0.05); otherwise they are in steps and sum to N (Fe3Ni5 at step
// 0.125). Mole fractions read back as amount / sum of amounts. No allocation once out has
// grown to the longest formula.
void append_formula(const Grid& grid, const CompositionView& view, std::string& out);

}  // namespace hea

// The walk over the compositions (for_each_composition) and the cursor under it.
#include "hea/detail/grid_walk.h"
