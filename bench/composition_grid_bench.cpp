// Benchmarks of the composition grid: enumeration rate, exact counts, unranking and formula
// texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hea/composition_grid.h"

namespace {

const std::vector<std::string_view> kFive = {"Al", "Co", "Cr", "Fe", "Ni"};
const std::vector<std::string_view> kFifteen = {"Al", "Co", "Cr", "Cu", "Fe", "Hf", "Mn", "Mo",
                                                "Nb", "Ni", "Ta", "Ti", "V",  "W",  "Zr"};

hea::GridLayout layout_of(std::string_view step, std::string_view pick,
                      const std::vector<std::string_view>& elements) {
  return hea::parse_grid_layout({step, pick, elements}).value;
}

hea::Grid grid_of(std::string_view step, std::string_view pick,
                  const std::vector<std::string_view>& elements) {
  hea::GridParse<hea::Grid> grid = hea::build_grid(layout_of(step, pick, elements));
  if (!grid.ok()) std::abort();
  return std::move(grid.value);
}

// Every composition handed to a callback that reads the counts and the mask, as an evaluator
// would; items are compositions.
void enumerate(benchmark::State& state, const hea::Grid& grid) {
  std::uint64_t sink = 0;
  for (auto _ : state) {
    hea::for_each_composition(grid, 0, grid.total(), [&](const hea::CompositionView& view) {
      sink += view.mask + view.count[view.size - 1];
    });
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * grid.total()));
}

void BM_EnumerateFiveAtFivePercent(benchmark::State& state) {
  enumerate(state, grid_of("0.05", "", kFive));
}
BENCHMARK(BM_EnumerateFiveAtFivePercent);

void BM_EnumerateFiveAtOnePercent(benchmark::State& state) {
  enumerate(state, grid_of("0.01", "", kFive));
}
BENCHMARK(BM_EnumerateFiveAtOnePercent);

void BM_EnumerateAbsentAllowedAtOnePercent(benchmark::State& state) {
  enumerate(state, grid_of("0.01", "", {"Al=0-1", "Co=0-1", "Cr=0-1", "Fe=0-1", "Ni=0-1"}));
}
BENCHMARK(BM_EnumerateAbsentAllowedAtOnePercent);

// 5 of 15 at 5 %: C(15, 5) * C(19, 4) = 11.6 million compositions, under pick.
void BM_EnumerateFiveOfFifteenAtFivePercent(benchmark::State& state) {
  enumerate(state, grid_of("0.05", "5", kFifteen));
}
BENCHMARK(BM_EnumerateFiveOfFifteenAtFivePercent)->Unit(benchmark::kMillisecond);

// --count on 5 of 15 at 1 %: the count alone, and the grid with its rank table.
void BM_CountFiveOfFifteenAtOnePercent(benchmark::State& state) {
  const hea::GridLayout layout = layout_of("0.01", "5", kFifteen);
  for (auto _ : state) benchmark::DoNotOptimize(hea::count_grid(layout).value.value);
}
BENCHMARK(BM_CountFiveOfFifteenAtOnePercent)->Unit(benchmark::kMicrosecond);

void BM_BuildFiveOfFifteenAtOnePercent(benchmark::State& state) {
  const hea::GridLayout layout = layout_of("0.01", "5", kFifteen);
  for (auto _ : state) benchmark::DoNotOptimize(hea::build_grid(layout).value.total());
}
BENCHMARK(BM_BuildFiveOfFifteenAtOnePercent)->Unit(benchmark::kMicrosecond);

// The finest step: one layer of 10^6 + 1 counts per element.
void BM_CountFiveAtFinestStep(benchmark::State& state) {
  const hea::GridLayout layout = layout_of("0.000001", "", kFive);
  for (auto _ : state) benchmark::DoNotOptimize(hea::count_grid(layout).value.value);
}
BENCHMARK(BM_CountFiveAtFinestStep)->Unit(benchmark::kMillisecond);

// A shard's start: rank to composition, on ranks spread over the grid.
void unrank_spread(benchmark::State& state, const hea::Grid& grid) {
  std::vector<std::uint32_t> counts(grid.size());
  std::uint64_t rank = 0;
  const std::uint64_t stride = grid.total() / 1000 + 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(hea::unrank(grid, rank, counts));
    rank = (rank + stride) % grid.total();
  }
}

void BM_UnrankFiveOfFifteenAtOnePercent(benchmark::State& state) {
  unrank_spread(state, grid_of("0.01", "5", kFifteen));
}
BENCHMARK(BM_UnrankFiveOfFifteenAtOnePercent);

// Four elements at the finest step: C(999 999, 3) = 1.7 * 10^17 compositions.
void BM_UnrankFourAtFinestStep(benchmark::State& state) {
  unrank_spread(state, grid_of("0.000001", "", {"Fe", "Ni", "Co", "Cr"}));
}
BENCHMARK(BM_UnrankFourAtFinestStep)->Unit(benchmark::kMicrosecond);

void BM_FormulaFiveAtFivePercent(benchmark::State& state) {
  const hea::Grid grid = grid_of("0.05", "", kFive);
  std::string out;
  std::uint64_t sink = 0;
  for (auto _ : state) {
    hea::for_each_composition(grid, 0, grid.total(), [&](const hea::CompositionView& view) {
      out.clear();
      hea::append_formula(grid, view, out);
      sink += out.size();
    });
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * grid.total()));
}
BENCHMARK(BM_FormulaFiveAtFivePercent);

}  // namespace
