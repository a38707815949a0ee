// The composition grid: suffix-count tables, ranks, the odometer behind the enumeration, the
// ranks of a shard and formula texts.
#include "hea/composition_grid.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace hea {

namespace {

__extension__ typedef unsigned __int128 u128;

// Counts are capped here while tables are worked out: min(true count, 2^64) is exact below
// 2^64 and says "more" at it.
constexpr u128 kCountCap = u128{1} << 64;
constexpr std::uint64_t kStoredCap = std::numeric_limits<std::uint64_t>::max();

// A grid that cannot be built from its layout: no text is at fault.
template <class T>
GridParse<T> refusal(GridErrorCode code) {
  GridParse<T> result;
  result.error.code = code;
  return result;
}

}  // namespace


RankRange shard_range(std::uint64_t total, Shard shard) {
  if (shard.count == 0 || shard.index == 0 || shard.index > shard.count) return {};
  const auto bound = [&](std::uint64_t i) {
    return static_cast<std::uint64_t>(u128{i} * total / shard.count);
  };
  return {bound(shard.index - 1), bound(shard.index)};
}

std::uint64_t range_size(const Grid& grid, RankRange range) {
  const std::uint64_t end = std::min(range.end, grid.total());
  const std::uint64_t begin = std::min(range.begin, end);
  return end - begin;
}

// Everything the tables, the cursor and the ranks share: the grid's private parts and the
// allowed counts of an element ({0 if zero_ok} and [low, high]).
struct GridAccess {
  using Range = GridRange;

  static const Range& range(const Grid& grid, std::size_t i) { return grid.ranges_[i]; }

  static bool allows(const Range& range, std::uint32_t count) {
    return count == 0 ? range.zero_ok : range.low <= count && count <= range.high;
  }
  static std::uint32_t first_count(const Range& range) { return range.zero_ok ? 0 : range.low; }
  static std::uint32_t next_count(const Range& range, std::uint32_t count) {
    return count < range.low ? range.low : count + 1;
  }

  static bool pick_allows(const Grid& grid, std::uint32_t present) {
    return grid.pick_allows(present);
  }

  // The row of F(i, p, .) for i in 1 .. M-1, with p elements before i present (the ways to
  // complete elements i .. M-1 with each sum), or its index into support_; a pick past its
  // maximum has no row.
  static std::optional<std::size_t> row_index(const Grid& grid, std::size_t i,
                                              std::uint32_t present) {
    const std::size_t p = grid.layout_.pick ? present : 0;
    if (p >= grid.pick_dim_) return std::nullopt;
    return (i - 1) * grid.pick_dim_ + p;
  }
  static const std::uint64_t* row(const Grid& grid, std::size_t i, std::uint32_t present) {
    const std::optional<std::size_t> k = row_index(grid, i, present);
    if (!k) return nullptr;
    return grid.table_.data() + *k * (std::size_t{grid.layout_.steps} + 1);
  }
  static std::uint64_t suffix(const Grid& grid, std::size_t i, std::uint32_t present,
                              std::uint32_t sum) {
    const std::uint64_t* ways = row(grid, i, present);
    return ways == nullptr ? 0 : ways[sum];
  }

  // The first count of element j from `from` on whose completions hold rank; rank becomes the
  // rank among them. UINT32_MAX when none is left. Present counts are tried only where the
  // rest falls in the support of the suffix counts.
  static std::uint32_t descend(const Grid& grid, std::size_t j, std::uint32_t from,
                               std::uint32_t present, std::uint32_t rest, std::uint64_t& rank) {
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    const Range& r = grid.ranges_[j];
    if (from == 0) {
      const std::uint64_t n = suffix(grid, j + 1, present, rest);
      if (rank < n) return 0;
      rank -= n;
      from = r.low;
    }
    const std::optional<std::size_t> row = row_index(grid, j + 1, present + 1);
    if (!row) return kNone;
    const Grid::Support support = grid.support_[*row];
    if (rest < support.low) return kNone;
    const std::uint32_t last = std::min(r.high, rest - support.low);
    const std::uint64_t* ways = grid.table_.data() + *row * (std::size_t{grid.layout_.steps} + 1);
    for (std::uint32_t v = std::max(from, rest > support.high ? rest - support.high : 0);
         v <= last; ++v) {
      if (rank < ways[rest - v]) return v;
      rank -= ways[rest - v];
    }
    return kNone;
  }

  static std::size_t piece_chars(const Grid& grid) { return grid.piece_chars_; }
  static bool valid(const GridLayout& layout);
  static Grid::Support support(std::span<const std::uint64_t> ways);
  static GridParse<GridCount> count(const GridLayout& layout, std::vector<std::uint64_t>* table);
  static void prepare(Grid& grid, GridLayout layout, std::uint64_t total,
                      std::vector<std::uint64_t> table);
};

namespace {

using Range = GridAccess::Range;

// What the layer recurrence needs of a layout.
struct Shape {
  std::uint32_t steps = 0;
  std::vector<Range> ranges;
  bool pick = false;
  std::uint32_t pick_min = 0;
  std::uint32_t pick_max = 0;
  std::size_t dim = 1;

  bool pick_allows(std::uint32_t present) const {
    return !pick || (pick_min <= present && present <= pick_max);
  }
  std::size_t row() const { return std::size_t{steps} + 1; }
  std::size_t layer() const { return dim * row(); }
};

Range range_of(const GridElement& element, bool pick) {
  return {pick || element.min_count == 0, std::max<std::uint32_t>(element.min_count, 1),
          element.max_count};
}

Shape shape_of(const GridLayout& layout) {
  Shape shape;
  shape.steps = layout.steps;
  shape.pick = layout.pick.has_value();
  for (const GridElement& element : layout.elements) {
    shape.ranges.push_back(range_of(element, shape.pick));
  }
  if (layout.pick) {
    shape.pick_min = layout.pick->min;
    shape.pick_max = layout.pick->max;
    shape.dim = std::size_t{layout.pick->max} + 1;
  }
  return shape;
}

// F(M-1, p, s): the last element takes the whole rest s.
void last_layer(const Shape& shape, std::vector<u128>& layer) {
  const Range& last = shape.ranges.back();
  for (std::size_t p = 0; p < shape.dim; ++p) {
    for (std::uint32_t s = 0; s <= shape.steps; ++s) {
      const auto present = static_cast<std::uint32_t>(p) + (s > 0 ? 1 : 0);
      const bool counts = GridAccess::allows(last, s) && shape.pick_allows(present);
      layer[p * shape.row() + s] = counts ? 1 : 0;
    }
  }
}

// F(i, p, s) = [0 allowed] F(i+1, p, s) + sum over c in [low, min(high, s)] of
// F(i+1, p', s - c), with p' = p + 1 under pick: one window of prefix sums per row, in place
// (row p is rewritten after row p' is summed, and p' >= p).
void earlier_layer(const Shape& shape, const Range& range, std::vector<u128>& layer,
                   std::vector<u128>& sums) {
  const std::size_t row = shape.row();
  for (std::size_t p = 0; p < shape.dim; ++p) {
    const std::size_t next = shape.pick ? p + 1 : p;
    const bool has_next = next < shape.dim && range.low <= range.high;
    if (has_next) {
      sums[0] = 0;
      for (std::size_t t = 0; t < row; ++t) sums[t + 1] = sums[t] + layer[next * row + t];
    }
    for (std::uint32_t s = 0; s <= shape.steps; ++s) {
      u128 ways = range.zero_ok ? layer[p * row + s] : 0;
      if (has_next && s >= range.low) {
        ways += sums[s - range.low + 1] - sums[s - std::min(range.high, s)];
      }
      layer[p * row + s] = std::min(ways, kCountCap);
    }
  }
}

void store_layer(const std::vector<u128>& layer, std::uint64_t* out) {
  for (const u128 ways : layer) {
    *out++ = static_cast<std::uint64_t>(std::min<u128>(ways, kStoredCap));
  }
}

std::uint32_t formula_unit_of(std::uint32_t steps) { return 100 % steps == 0 ? 100 / steps : 1; }

}  // namespace

// The least and greatest sum of a table row with a nonzero count.
Grid::Support GridAccess::support(std::span<const std::uint64_t> ways) {
  const auto nonzero = [](std::uint64_t n) { return n > 0; };
  const auto first = std::find_if(ways.begin(), ways.end(), nonzero);
  if (first == ways.end()) return {1, 0};
  const auto last = std::find_if(ways.rbegin(), std::make_reverse_iterator(first + 1), nonzero);
  return {static_cast<std::uint32_t>(first - ways.begin()),
          static_cast<std::uint32_t>(last.base() - 1 - ways.begin())};
}

bool GridAccess::valid(const GridLayout& layout) {
  if (layout.steps < 1 || layout.steps > kGridMaxSteps) return false;
  if (layout.elements.empty() || layout.elements.size() > kGridMaxElements) return false;
  for (const GridElement& element : layout.elements) {
    if (element.max_count > layout.steps) return false;
  }
  return !layout.pick ||
         (layout.pick->min >= 1 && layout.pick->min <= layout.pick->max &&
          layout.pick->max <= layout.elements.size());
}

// The count of a layout, storing layers 1 .. M-1 into *table when it is given.
GridParse<GridCount> GridAccess::count(const GridLayout& layout, std::vector<std::uint64_t>* table) {
  if (!valid(layout)) {
    return refusal<GridCount>(GridErrorCode::bad_layout);
  }
  const Shape shape = shape_of(layout);
  const std::size_t layers = shape.ranges.size() - 1;
  if (shape.layer() > kGridMaxLayerEntries ||
      (table != nullptr && layers * shape.layer() > kGridMaxTableEntries)) {
    return refusal<GridCount>(GridErrorCode::grid_too_large);
  }
  std::vector<u128> layer(shape.layer());
  std::vector<u128> sums(shape.row() + 1);
  if (table != nullptr) table->assign(layers * shape.layer(), 0);
  last_layer(shape, layer);
  for (std::size_t i = layers; i-- > 0;) {
    if (table != nullptr) store_layer(layer, table->data() + i * shape.layer());
    earlier_layer(shape, shape.ranges[i], layer, sums);
  }
  const u128 total = layer[shape.steps];
  if (total >= kCountCap) return {GridCount{kStoredCap, true}, {}};
  return {GridCount{static_cast<std::uint64_t>(total), false}, {}};
}

void GridAccess::prepare(Grid& grid, GridLayout layout, std::uint64_t total,
                         std::vector<std::uint64_t> table) {
  grid.layout_ = std::move(layout);
  grid.total_ = total;
  grid.table_ = std::move(table);
  const Shape shape = shape_of(grid.layout_);
  grid.ranges_ = shape.ranges;
  grid.pick_min_ = shape.pick_min;
  grid.pick_max_ = shape.pick_max;
  grid.pick_dim_ = shape.dim;
  grid.unit_ = formula_unit_of(grid.layout_.steps);
  for (const GridElement& element : grid.layout_.elements) {
    grid.piece_chars_ = std::max(grid.piece_chars_, element.symbol.size() + 7);
  }
  const std::size_t row = shape.row();
  grid.support_.resize(grid.table_.size() / row);
  for (std::size_t k = 0; k < grid.support_.size(); ++k) {
    grid.support_[k] = support(std::span(grid.table_).subspan(k * row, row));
  }
}

GridParse<GridCount> count_grid(const GridLayout& layout) { return GridAccess::count(layout, nullptr); }

GridParse<Grid> build_grid(GridLayout layout) {
  std::vector<std::uint64_t> table;
  GridParse<GridCount> count = GridAccess::count(layout, &table);
  if (!count.ok()) {
    GridParse<Grid> refused;
    refused.error = std::move(count.error);
    return refused;
  }
  if (count.value.overflow) {
    return refusal<Grid>(GridErrorCode::too_many_compositions);
  }
  GridParse<Grid> result;
  GridAccess::prepare(result.value, std::move(layout), count.value.value, std::move(table));
  return result;
}

GridCursor::GridCursor(const Grid& grid) : grid_(&grid) {
  const std::size_t m = grid.size();
  if (m == 0) return;  // a Grid not built: no rank to seek
  prefix_ = m >= 2 ? m - 2 : 0;
  a_ = m >= 2 ? static_cast<std::uint8_t>(m - 2) : kSpareA;
  b_ = static_cast<std::uint8_t>(m - 1);
  ra_ = m >= 2 ? GridAccess::range(grid, a_) : GridRange{true, 1, 0};
  rb_ = GridAccess::range(grid, b_);
  for (std::uint32_t k = 0; k < std::size(pick_ok_); ++k) {
    pick_ok_[k] = GridAccess::pick_allows(grid, k);
  }
}

bool GridCursor::seek(std::uint64_t rank) {
  if (rank >= grid_->total()) return false;
  rem_[0] = grid_->steps();
  present_[0] = 0;
  mask_[0] = 0;
  for (std::size_t j = 0; j < prefix_; ++j) {
    const std::uint32_t first = GridAccess::first_count(GridAccess::range(*grid_, j));
    counts_[j] = GridAccess::descend(*grid_, j, first, present_[j], rem_[j], rank);
    place(j);
  }
  refresh_prefix(0);
  settle();
  std::size_t skipped = 0;
  while (rank > segments_[skipped].last - segments_[skipped].first) {
    rank -= std::uint64_t{segments_[skipped].last - segments_[skipped].first} + 1;
    ++skipped;
  }
  segments_[skipped].first += static_cast<std::uint32_t>(rank);
  std::copy(segments_ + skipped, segments_ + segment_count_, segments_);
  segment_count_ -= skipped;
  return true;
}

bool GridCursor::next_prefix() {
  for (std::size_t j = prefix_; j-- > 0;) {
    if (rem_[j] == counts_[j]) continue;  // all after j absent: nothing to take a step from
    std::uint64_t rank = 0;
    const std::uint32_t from = GridAccess::next_count(GridAccess::range(*grid_, j), counts_[j]);
    const std::uint32_t v = GridAccess::descend(*grid_, j, from, present_[j], rem_[j], rank);
    if (v == std::numeric_limits<std::uint32_t>::max()) continue;
    counts_[j] = v;
    fill_prefix(j);
    refresh_prefix(j);
    settle();
    return true;
  }
  return false;
}

// Sets the sums after element from (its count set) and the smallest completion of the prefix
// elements after it.
void GridCursor::fill_prefix(std::size_t from) {
  for (std::size_t j = from; j < prefix_; ++j) {
    if (j > from && rem_[j] == 0) {
      counts_[j] = 0;  // nothing left: every later element absent
    } else if (j > from) {
      std::uint64_t rank = 0;
      const std::uint32_t first = GridAccess::first_count(GridAccess::range(*grid_, j));
      counts_[j] = GridAccess::descend(*grid_, j, first, present_[j], rem_[j], rank);
    }
    place(j);
  }
}

// The sums after prefix element j from its count.
void GridCursor::place(std::size_t j) {
  rem_[j + 1] = rem_[j] - counts_[j];
  present_[j + 1] = present_[j] + (counts_[j] > 0 ? 1 : 0);
  mask_[j + 1] = mask_[j] | (counts_[j] > 0 ? std::uint64_t{1} << j : 0);
}

// The present prefix elements from `from` on, into the view's index and count arrays.
void GridCursor::refresh_prefix(std::size_t from) {
  for (std::size_t j = from; j < prefix_; ++j) {
    if (counts_[j] == 0) continue;
    index_[present_[j]] = static_cast<std::uint8_t>(j);
    count_[present_[j]] = counts_[j];
  }
}

// The fast step of the last prefix element after the prefix changed; then its segments.
void GridCursor::settle() {
  bump_row_ = nullptr;
  if (prefix_ > 0 && counts_[prefix_ - 1] > 0) {
    const std::size_t j = prefix_ - 1;
    bump_row_ = GridAccess::row(*grid_, prefix_, present_[j] + 1);
    bump_last_ = std::min(GridAccess::range(*grid_, j).high, rem_[j]);
    bump_slot_ = static_cast<std::uint8_t>(present_[j]);
  }
  make_segments();
}

bool unrank(const Grid& grid, std::uint64_t rank, std::span<std::uint32_t> counts) {
  GridCursor cursor(grid);
  if (counts.size() != grid.size() || !cursor.seek(rank)) return false;
  const GridSegment& segment = cursor.segments().front();
  cursor.put(segment, segment.first, cursor.rest() - segment.first);
  const CompositionView view = cursor.view();
  std::copy(view.counts, view.counts + grid.size(), counts.begin());
  return true;
}

namespace {

bool in_grid(const Grid& grid, std::span<const std::uint32_t> counts) {
  if (counts.size() != grid.size()) return false;
  std::uint64_t sum = 0;
  std::uint32_t present = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (!GridAccess::allows(GridAccess::range(grid, i), counts[i])) return false;
    sum += counts[i];
    present += counts[i] > 0 ? 1 : 0;
  }
  return sum == grid.steps() && GridAccess::pick_allows(grid, present);
}

}  // namespace

std::optional<std::uint64_t> rank_of(const Grid& grid, std::span<const std::uint32_t> counts) {
  if (!in_grid(grid, counts)) return std::nullopt;
  std::uint64_t rank = 0;
  std::uint32_t rest = grid.steps();
  std::uint32_t present = 0;
  for (std::size_t j = 0; j + 1 < counts.size(); ++j) {
    const Range& range = GridAccess::range(grid, j);
    for (std::uint32_t v = GridAccess::first_count(range); v < counts[j];
         v = GridAccess::next_count(range, v)) {
      rank += GridAccess::suffix(grid, j + 1, present + (v > 0 ? 1 : 0), rest - v);
    }
    rest -= counts[j];
    present += counts[j] > 0 ? 1 : 0;
  }
  return rank;
}

void append_formula(const Grid& grid, const CompositionView& view, std::string& out) {
  // Room for every piece at its longest (the longest symbol and 7 digits, amounts being at
  // most 10^6), written in place and cut back: no allocation once out has grown.
  const std::size_t start = out.size();
  out.resize(start + view.size * GridAccess::piece_chars(grid));
  char* at = out.data() + start;
  const std::vector<GridElement>& elements = grid.layout().elements;
  for (std::uint32_t j = 0; j < view.size; ++j) {
    for (const char c : elements[view.index[j]].symbol) *at++ = c;
    at = std::to_chars(at, at + 7, view.count[j] * grid.formula_unit()).ptr;
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
}

}  // namespace hea
