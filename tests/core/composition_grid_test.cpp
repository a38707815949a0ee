// Tests of the composition grid: counts against brute force, ranks, enumeration order, shards
// and formula texts.
#include "hea/composition_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using hea::GridErrorCode;
using Counts = std::vector<std::uint32_t>;
__extension__ typedef unsigned __int128 u128;

u128 binomial(unsigned n, unsigned k) {
  u128 result = 1;
  for (unsigned i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return result;
}

hea::GridElement element(std::string symbol, std::uint32_t min_count, std::uint32_t max_count) {
  hea::GridElement e;
  e.symbol = std::move(symbol);
  e.min_count = min_count;
  e.max_count = max_count;
  return e;
}

// Every element from 0 (absent) to the whole: C(N + M - 1, M - 1) compositions.
hea::GridLayout open_layout(std::uint32_t steps, std::size_t elements) {
  hea::GridLayout layout;
  layout.steps = steps;
  for (std::size_t i = 0; i < elements; ++i) {
    layout.elements.push_back(element("E" + std::string(1, char('a' + i % 26)), 0, steps));
  }
  return layout;
}

hea::Grid build(const hea::GridLayout& layout) {
  hea::GridParse<hea::Grid> grid = hea::build_grid(layout);
  EXPECT_TRUE(grid.ok()) << hea::grid_error_name(grid.error.code);
  return std::move(grid.value);
}

hea::Grid build_text(std::string_view step, std::string_view pick,
                     std::vector<std::string_view> elements) {
  const hea::GridParse<hea::GridLayout> layout = hea::parse_grid_layout({step, pick, elements});
  EXPECT_TRUE(layout.ok()) << hea::grid_error_name(layout.error.code) << " in " << layout.error.text;
  return build(layout.value);
}

// The grid's rule written out plainly: each count inside the element's bounds, or 0 where the
// bounds or the pick allow it; the sum N; the present count in the pick range.
bool brute_valid(const hea::GridLayout& layout, const Counts& counts) {
  std::uint64_t sum = 0;
  std::uint32_t present = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const hea::GridElement& e = layout.elements[i];
    sum += counts[i];
    if (counts[i] == 0) {
      if (!layout.pick && e.min_count > 0) return false;
      continue;
    }
    ++present;
    if (counts[i] < e.min_count || counts[i] > e.max_count) return false;
  }
  if (layout.pick && (present < layout.pick->min || present > layout.pick->max)) return false;
  return sum == layout.steps;
}

// All valid vectors in lexicographic order, from every vector of 0 .. N per element.
void brute_walk(const hea::GridLayout& layout, Counts& counts, std::size_t i, std::uint32_t rest,
                std::vector<Counts>& out) {
  if (i + 1 == counts.size()) {
    counts[i] = rest;
    if (brute_valid(layout, counts)) out.push_back(counts);
    return;
  }
  for (std::uint32_t c = 0; c <= rest; ++c) {
    counts[i] = c;
    brute_walk(layout, counts, i + 1, rest - c, out);
  }
}

std::vector<Counts> brute_force(const hea::GridLayout& layout) {
  std::vector<Counts> out;
  Counts counts(layout.elements.size());
  brute_walk(layout, counts, 0, layout.steps, out);
  return out;
}

// The view must agree with itself: present elements ascending, their counts, the mask.
Counts checked_counts(const hea::Grid& grid, const hea::CompositionView& view) {
  Counts counts(view.counts, view.counts + grid.size());
  std::uint64_t mask = 0;
  std::uint32_t present = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] == 0) continue;
    EXPECT_LT(present, view.size);
    if (present < view.size) {
      EXPECT_EQ(view.index[present], i);
      EXPECT_EQ(view.count[present], counts[i]);
    }
    ++present;
    mask |= std::uint64_t{1} << i;
  }
  EXPECT_EQ(present, view.size);
  EXPECT_EQ(mask, view.mask);
  return counts;
}

std::vector<Counts> enumerate(const hea::Grid& grid, std::uint64_t begin, std::uint64_t end) {
  std::vector<Counts> out;
  std::uint64_t expected_rank = begin;
  const std::uint64_t next =
      hea::for_each_composition(grid, begin, end, [&](const hea::CompositionView& view) {
        EXPECT_EQ(view.rank, expected_rank++);
        out.push_back(checked_counts(grid, view));
      });
  EXPECT_EQ(next, std::max(begin, std::min(end, grid.total())));
  return out;
}

std::vector<hea::Shard> shards_of(std::uint64_t count) {
  std::vector<hea::Shard> shards;
  for (std::uint64_t i = 1; i <= count; ++i) shards.push_back({i, count});
  return shards;
}

// Shards of one count: in order, touching, covering [0, total), sizes within 1.
void expect_shards_partition(std::uint64_t total, std::uint64_t count) {
  SCOPED_TRACE("shards " + std::to_string(count) + " of total " + std::to_string(total));
  std::uint64_t at = 0;
  std::uint64_t smallest = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t largest = 0;
  for (const hea::Shard& shard : shards_of(count)) {
    const hea::RankRange range = hea::shard_range(total, shard);
    EXPECT_EQ(range.begin, at);
    EXPECT_LE(range.begin, range.end);
    smallest = std::min(smallest, range.end - range.begin);
    largest = std::max(largest, range.end - range.begin);
    at = range.end;
  }
  EXPECT_EQ(at, total);
  EXPECT_LE(largest - smallest, 1u);
}

void expect_grid_matches_brute_force(const hea::GridLayout& layout) {
  const std::vector<Counts> expected = brute_force(layout);
  const hea::GridParse<hea::GridCount> count = hea::count_grid(layout);
  ASSERT_TRUE(count.ok());
  EXPECT_FALSE(count.value.overflow);
  EXPECT_EQ(count.value.value, expected.size());
  const hea::Grid grid = build(layout);
  ASSERT_EQ(grid.total(), expected.size());
  EXPECT_EQ(enumerate(grid, 0, grid.total() + 5), expected);
  Counts counts(layout.elements.size());
  for (std::uint64_t rank = 0; rank < expected.size(); ++rank) {
    ASSERT_TRUE(hea::unrank(grid, rank, counts));
    EXPECT_EQ(counts, expected[rank]) << "rank " << rank;
    EXPECT_EQ(hea::rank_of(grid, expected[rank]), rank);
  }
  EXPECT_FALSE(hea::unrank(grid, grid.total(), counts));
  for (const std::uint64_t n : {std::uint64_t{1}, std::uint64_t{3}, grid.total() + 2}) {
    std::vector<Counts> joined;
    for (const hea::Shard& shard : shards_of(n)) {
      const hea::RankRange range = hea::shard_range(grid.total(), shard);
      const std::vector<Counts> part = enumerate(grid, range.begin, range.end);
      joined.insert(joined.end(), part.begin(), part.end());
    }
    EXPECT_EQ(joined, expected) << n << " shards";
  }
}

hea::GridLayout random_layout(std::mt19937& random) {
  const auto draw = [&](std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(random);
  };
  hea::GridLayout layout;
  layout.steps = draw(1, 10);
  const std::uint32_t m = draw(1, 5);
  for (std::uint32_t i = 0; i < m; ++i) {
    const std::uint32_t kind = draw(0, 4);
    std::uint32_t low = draw(0, layout.steps);
    std::uint32_t high = draw(0, layout.steps);
    if (kind == 0) low = high;                 // fixed
    if (kind == 1) std::tie(low, high) = std::pair{std::min(low, high), std::max(low, high)};
    if (kind == 2) std::tie(low, high) = std::pair{0u, high};  // may be absent
    if (kind == 3) std::tie(low, high) = std::pair{1u, layout.steps};
    layout.elements.push_back(element("X" + std::string(1, char('a' + i)), low, high));
  }
  if (draw(0, 2) == 0) {
    const std::uint32_t a = draw(1, m);
    const std::uint32_t b = draw(1, m);
    layout.pick = hea::PickRange{std::min(a, b), std::max(a, b)};
  }
  return layout;
}

std::string describe(const hea::GridLayout& layout) {
  std::string text = "N=" + std::to_string(layout.steps);
  for (const hea::GridElement& e : layout.elements) {
    text += " [" + std::to_string(e.min_count) + "," + std::to_string(e.max_count) + "]";
  }
  if (layout.pick) {
    text += " pick " + std::to_string(layout.pick->min) + "-" + std::to_string(layout.pick->max);
  }
  return text;
}

TEST(GridCount, MatchesBruteForceOnRandomSmallGrids) {
  std::mt19937 random(20240611);
  for (int i = 0; i < 400; ++i) {
    const hea::GridLayout layout = random_layout(random);
    SCOPED_TRACE(describe(layout));
    expect_grid_matches_brute_force(layout);
    if (HasFailure()) return;
  }
}

TEST(GridCount, MatchesBruteForceOnHandPickedGrids) {
  const struct Case {
    const char* name;
    std::uint32_t steps;
    std::vector<hea::GridElement> elements;
    std::optional<hea::PickRange> pick;
  } cases[] = {
      {"one element, whole", 4, {element("Fe", 1, 4)}, std::nullopt},
      {"one element that cannot be whole", 4, {element("Fe", 1, 3)}, std::nullopt},
      {"one element under pick", 4, {element("Fe", 0, 4)}, hea::PickRange{1, 1}},
      {"two elements", 5, {element("Fe", 1, 5), element("Ni", 1, 5)}, std::nullopt},
      {"every element may be absent", 4,
       {element("A", 0, 4), element("B", 0, 4), element("C", 0, 4)},
       std::nullopt},
      {"fixed in the middle", 6, {element("A", 0, 6), element("B", 3, 3), element("C", 1, 6)},
       std::nullopt},
      {"fixed zero", 3, {element("A", 0, 0), element("B", 1, 3), element("C", 0, 3)}, std::nullopt},
      {"pick 2 of 4", 5,
       {element("A", 1, 5), element("B", 2, 2), element("C", 0, 3), element("D", 1, 5)},
       hea::PickRange{2, 2}},
      {"pick 1-4 of 4", 4,
       {element("A", 1, 4), element("B", 1, 4), element("C", 1, 4), element("D", 1, 4)},
       hea::PickRange{1, 4}},
      {"empty ranges under pick", 4,
       {element("A", 3, 2), element("B", 1, 4), element("C", 4, 4)}, hea::PickRange{1, 3}},
      {"no composition", 5, {element("A", 1, 1), element("B", 1, 2)}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hea::GridLayout layout;
    layout.steps = c.steps;
    layout.elements = c.elements;
    layout.pick = c.pick;
    expect_grid_matches_brute_force(layout);
  }
}

// The rule for pick written out on one grid: a chosen element takes at least max(lower bound,
// one step), one left out is absent even when its bounds would force it in.
TEST(GridCount, PickLeavesForcedElementsOutWhenNotChosen) {
  const hea::Grid grid = build_text("0.5", "1-2", {"Fe", "Ni=0.5", "Co=0-1"});
  const std::vector<Counts> expected = {{0, 0, 2}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {2, 0, 0}};
  EXPECT_EQ(enumerate(grid, 0, grid.total()), expected);
}

TEST(GridCount, FiveOfFifteenAtOnePercent) {
  std::vector<std::string> symbols;
  for (const char* s : {"Al", "Co", "Cr", "Cu", "Fe", "Hf", "Mn", "Mo", "Nb", "Ni", "Ta", "Ti",
                        "V", "W", "Zr"}) {
    symbols.emplace_back(s);
  }
  const std::vector<std::string_view> texts(symbols.begin(), symbols.end());
  const hea::GridParse<hea::GridLayout> layout = hea::parse_grid_layout({"0.01", "5", texts});
  ASSERT_TRUE(layout.ok());
  const hea::GridParse<hea::GridCount> count = hea::count_grid(layout.value);
  ASSERT_TRUE(count.ok());
  EXPECT_FALSE(count.value.overflow);
  // C(15, 5) choices of elements, C(99, 4) ways to split 100 steps into 5 nonzero parts.
  EXPECT_EQ(u128{count.value.value}, binomial(15, 5) * binomial(99, 4));
  EXPECT_EQ(count.value.value, 11'304'421'128u);
  const hea::Grid grid = build(layout.value);
  EXPECT_EQ(grid.total(), count.value.value);
  Counts counts(15);
  ASSERT_TRUE(hea::unrank(grid, grid.total() - 1, counts));
  EXPECT_EQ(counts, Counts({96, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(hea::rank_of(grid, counts), grid.total() - 1);
}

TEST(GridCount, ExactUpToSixtyFourBitsThenOverflow) {
  // M open elements of N steps: C(N + M - 1, M - 1) compositions, and C(67, 33) < 2^64 <
  // C(68, 34).
  const struct Case {
    std::uint32_t steps;
    std::size_t elements;
    bool overflow;
  } cases[] = {{34, 34, false}, {34, 35, true}, {60, 33, true}, {1'000, 64, true}, {1, 64, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.elements) + " elements, " + std::to_string(c.steps) + " steps");
    const hea::GridLayout layout = open_layout(c.steps, c.elements);
    const hea::GridParse<hea::GridCount> count = hea::count_grid(layout);
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(count.value.overflow, c.overflow);
    const hea::GridParse<hea::Grid> grid = hea::build_grid(layout);
    if (c.overflow) {
      EXPECT_EQ(count.value.value, std::numeric_limits<std::uint64_t>::max());
      EXPECT_EQ(grid.error.code, GridErrorCode::too_many_compositions);
      continue;
    }
    const u128 exact = binomial(c.steps + c.elements - 1, c.elements - 1);
    EXPECT_EQ(u128{count.value.value}, exact);
    ASSERT_TRUE(grid.ok());
    Counts first(c.elements);
    Counts last(c.elements);
    ASSERT_TRUE(hea::unrank(grid.value, 0, first));
    ASSERT_TRUE(hea::unrank(grid.value, grid.value.total() - 1, last));
    EXPECT_EQ(first.back(), c.steps);
    EXPECT_EQ(last.front(), c.steps);
    EXPECT_EQ(hea::rank_of(grid.value, last), grid.value.total() - 1);
  }
}

TEST(GridCount, GridsNoCompositionMeets) {
  const struct Case {
    const char* step;
    std::vector<std::string_view> elements;
  } cases[] = {
      {"0.05", {"Fe=0.1", "Ni=0.1"}},        // fixed values sum to 0.2
      {"0.05", {"Fe", "Ni=0.33"}},           // 0.33 is no multiple of the step
      {"0.05", {"Fe=0.21-0.24", "Ni"}},      // no step between the bounds
      {"0.25", {"Fe=0-0.25", "Ni=0-0.5"}},   // at most 0.75 together
      {"0.5", {"Fe", "Ni", "Co"}},           // three present elements need three steps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.elements.front()) + " " + std::string(c.elements.back()));
    const hea::Grid grid = build_text(c.step, "", c.elements);
    EXPECT_EQ(grid.total(), 0u);
    EXPECT_TRUE(enumerate(grid, 0, 10).empty());
    Counts counts(grid.size());
    EXPECT_FALSE(hea::unrank(grid, 0, counts));
    const hea::RankRange shard = hea::shard_range(grid.total(), {2, 3});
    EXPECT_EQ(shard.begin, shard.end);
  }
}

TEST(GridCount, TablesBeyondTheirCapsAreRefused) {
  hea::GridLayout wide = open_layout(hea::kGridMaxSteps, 64);
  wide.pick = hea::PickRange{1, 64};
  EXPECT_EQ(hea::count_grid(wide).error.code, GridErrorCode::grid_too_large);
  EXPECT_EQ(hea::build_grid(wide).error.code, GridErrorCode::grid_too_large);
  // One layer fits, the rank table of 19 layers does not: counting still works.
  const hea::GridLayout long_layout = open_layout(hea::kGridMaxSteps, 20);
  const hea::GridParse<hea::GridCount> count = hea::count_grid(long_layout);
  ASSERT_TRUE(count.ok());
  EXPECT_TRUE(count.value.overflow);
  EXPECT_EQ(hea::build_grid(long_layout).error.code, GridErrorCode::grid_too_large);
}

TEST(GridCount, LayoutsBuiltByHandAreChecked) {
  const auto broken = [](auto change) {
    hea::GridLayout layout = open_layout(10, 3);
    change(layout);
    return layout;
  };
  const hea::GridLayout cases[] = {
      broken([](hea::GridLayout& s) { s.steps = 0; }),
      broken([](hea::GridLayout& s) { s.steps = hea::kGridMaxSteps + 1; }),
      broken([](hea::GridLayout& s) { s.elements.clear(); }),
      broken([](hea::GridLayout& s) { s.elements.resize(65, s.elements[0]); }),
      broken([](hea::GridLayout& s) { s.elements[1].max_count = 11; }),
      broken([](hea::GridLayout& s) { s.pick = hea::PickRange{0, 2}; }),
      broken([](hea::GridLayout& s) { s.pick = hea::PickRange{3, 2}; }),
      broken([](hea::GridLayout& s) { s.pick = hea::PickRange{1, 4}; }),
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hea::count_grid(cases[i]).error.code, GridErrorCode::bad_layout);
    EXPECT_EQ(hea::build_grid(cases[i]).error.code, GridErrorCode::bad_layout);
  }
}

TEST(GridRanks, CountsOutsideTheGridHaveNoRank) {
  const hea::Grid grid = build_text("0.25", "", {"Fe", "Ni=0-0.5", "Co=0.25"});
  const struct Case {
    Counts counts;
    bool in_grid;
  } cases[] = {
      {{2, 1, 1}, true},  {{3, 0, 1}, true},     {{1, 2, 1}, true},
      {{2, 1, 2}, false},  // Co is fixed
      {{0, 3, 1}, false},  // Fe present by default, Ni at most 2
      {{2, 1, 0}, false},  // sum 3
      {{2, 1}, false},     // one count short
      {{4, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.counts));
    EXPECT_EQ(hea::rank_of(grid, c.counts).has_value(), c.in_grid);
  }
  Counts short_counts(2);
  EXPECT_FALSE(hea::unrank(grid, 0, short_counts));
}

TEST(GridRanks, GridNotBuiltHasNoComposition) {
  const hea::Grid grid;
  EXPECT_EQ(grid.total(), 0u);
  Counts none;
  EXPECT_FALSE(hea::unrank(grid, 0, none));
  EXPECT_FALSE(hea::rank_of(grid, none).has_value());
  EXPECT_EQ(hea::for_each_composition(grid, 0, 10, [](const hea::CompositionView&) {
              ADD_FAILURE() << "a composition in an empty grid";
            }),
            0u);
}

TEST(GridWalk, StopsWhenTheCallbackSaysSo) {
  const hea::Grid grid = build_text("0.05", "", {"Al", "Co", "Cr", "Fe", "Ni"});
  ASSERT_EQ(grid.total(), binomial(19, 4));
  for (const std::uint64_t stop : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{100},
                                   grid.total() - 1}) {
    std::uint64_t seen = 0;
    const std::uint64_t next = hea::for_each_composition(
        grid, 0, grid.total(), [&](const hea::CompositionView&) { return seen++ != stop; });
    EXPECT_EQ(seen, stop + 1);
    EXPECT_EQ(next, stop + 1);
  }
  // An empty or reversed range shows nothing and stays where it was asked to start.
  std::uint64_t calls = 0;
  const auto count_calls = [&](const hea::CompositionView&) { ++calls; };
  EXPECT_EQ(hea::for_each_composition(grid, 7, 7, count_calls), 7u);
  EXPECT_EQ(hea::for_each_composition(grid, 9, 3, count_calls), 9u);
  EXPECT_EQ(hea::for_each_composition(grid, grid.total() + 4, grid.total() + 9, count_calls),
            grid.total() + 4);
  EXPECT_EQ(calls, 0u);
}

TEST(GridWalk, AnyRangeContinuesTheWholeOrder) {
  const hea::Grid grid = build_text("0.1", "2-4", {"Al", "Co=0.2-0.6", "Cr", "Fe=0.3", "Ni"});
  const std::vector<Counts> whole = enumerate(grid, 0, grid.total());
  ASSERT_EQ(whole.size(), grid.total());
  EXPECT_TRUE(std::is_sorted(whole.begin(), whole.end()));
  EXPECT_EQ(std::set<Counts>(whole.begin(), whole.end()).size(), whole.size());
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) {
    std::uint64_t begin = random() % (whole.size() + 1);
    std::uint64_t end = random() % (whole.size() + 1);
    if (begin > end) std::swap(begin, end);
    const std::vector<Counts> part = enumerate(grid, begin, end);
    ASSERT_EQ(part, std::vector<Counts>(whole.begin() + begin, whole.begin() + end));
  }
}

TEST(GridShards, PartitionEveryTotal) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  for (const std::uint64_t total : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{5},
                                    std::uint64_t{1000}, kMost - 1, kMost}) {
    for (const std::uint64_t count : {1, 2, 3, 7, 64, 1001}) {
      expect_shards_partition(total, count);
    }
  }
  EXPECT_EQ(hea::shard_range(kMost, {kMost, kMost}).end, kMost);
  EXPECT_EQ(hea::shard_range(kMost, {1, kMost}).end, 1u);
  const hea::RankRange none = hea::shard_range(10, {4, 3});
  EXPECT_EQ(none.begin, none.end);
}

TEST(GridShards, RangeSizesAreCutToTheGrid) {
  const hea::Grid grid = build_text("0.25", "", {"Fe", "Ni"});  // 3 compositions
  const struct Case {
    hea::RankRange range;
    std::uint64_t size;
  } cases[] = {{{0, 3}, 3}, {{1, 2}, 1}, {{0, 100}, 3}, {{2, 2}, 0},
               {{3, 9}, 0}, {{5, 1}, 0}, {{2, std::numeric_limits<std::uint64_t>::max()}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.range.begin) + ".." + std::to_string(c.range.end));
    EXPECT_EQ(hea::range_size(grid, c.range), c.size);
    EXPECT_EQ(enumerate(grid, c.range.begin, c.range.end).size(), c.size);
  }
}

TEST(GridFormula, AtomicPercentOrStepUnits) {
  const struct Case {
    const char* step;
    std::vector<std::string_view> elements;
    Counts counts;
    std::uint32_t unit;
    const char* formula;
  } cases[] = {
      {"0.05", {"Al", "Co", "Cr", "Fe", "Ni"}, {1, 5, 5, 5, 4}, 5, "Al5Co25Cr25Fe25Ni20"},
      {"0.125", {"Fe", "Ni"}, {3, 5}, 1, "Fe3Ni5"},
      {"0.01", {"Fe", "Ni"}, {1, 99}, 1, "Fe1Ni99"},
      {"0.001", {"Fe", "Ni"}, {1, 999}, 1, "Fe1Ni999"},
      {"0.000001", {"Fe", "Ni"}, {999'999, 1}, 1, "Fe999999Ni1"},
      {"1", {"Fe", "Ni=0-1"}, {1, 0}, 100, "Fe100"},
      {"0.5", {"Al=0-1", "Fe", "Ni"}, {0, 1, 1}, 50, "Fe50Ni50"},
      {"0.04", {"Fe", "Mo=0-1", "W"}, {24, 0, 1}, 4, "Fe96W4"},
  };
  std::string out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    const hea::Grid grid = build_text(c.step, "", c.elements);
    EXPECT_EQ(grid.formula_unit(), c.unit);
    const std::optional<std::uint64_t> rank = hea::rank_of(grid, c.counts);
    ASSERT_TRUE(rank.has_value());
    out = "|";
    hea::for_each_composition(grid, *rank, *rank + 1, [&](const hea::CompositionView& view) {
      hea::append_formula(grid, view, out);
    });
    EXPECT_EQ(out, "|" + std::string(c.formula));
  }
}

TEST(GridFormula, NoAllocationOnceWarm) {
  const hea::Grid grid = build_text("0.05", "", {"Al", "Co", "Cr", "Fe", "Ni"});
  std::string out;
  out.reserve(64);
  const char* const buffer = out.data();
  hea::for_each_composition(grid, 0, grid.total(), [&](const hea::CompositionView& view) {
    out.clear();
    hea::append_formula(grid, view, out);
  });
  EXPECT_EQ(out.data(), buffer);
  EXPECT_EQ(out, "Al80Co5Cr5Fe5Ni5");
}

}  // namespace
