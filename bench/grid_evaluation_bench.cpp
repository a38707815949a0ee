// Benchmarks of screening a composition grid on one thread: the walk, the seven parameters of
// each composition and a --where filter that passes under 1 % of them, so that the output is not
// what is measured; and, for comparison, the same through compute_parameters.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hea/columns.h"
#include "hea/composition_grid.h"
#include "hea/filter.h"
#include "core/grid_evaluation.h"
#include "hea/reference_data.h"

namespace {

const std::vector<std::string_view> kFive = {"Al", "Co", "Cr", "Fe", "Ni"};
const std::vector<std::string_view> kFifteen = {"Al", "Co", "Cr", "Cu", "Fe", "Hf", "Mn", "Mo",
                                                "Nb", "Ni", "Ta", "Ti", "V",  "W",  "Zr"};
// Passes about 0.3 % of the five-element grids and 0.5 % of 5 of 15 at 5 %.
constexpr std::string_view kRareFilter = "OMEGA>=1.1 and DELTA<=3.3 and VEC>=8.6";

const hea::ReferenceData& data() {
  static const hea::ReferenceData bundled = hea::ReferenceData::bundled();
  return bundled;
}

struct Screening {
  hea::Grid grid;
  std::vector<hea::ElementProperties> properties;
  hea::Filter filter;
};

Screening screening(std::string_view step, std::string_view pick,
                    const std::vector<std::string_view>& elements) {
  Screening s;
  hea::GridParse<hea::Grid> grid =
      hea::build_grid(hea::parse_grid_layout({step, pick, elements}).value);
  if (!grid.ok()) std::abort();
  s.grid = std::move(grid.value);
  for (std::string_view symbol : elements)
    s.properties.push_back(data().elements[data().elements.find(symbol)].properties);
  const hea::FilterCompilation filter = hea::compile_filter(kRareFilter, [](std::string_view name) {
    const int k = hea::find_column(name);
    return k < 0 ? -1 : hea::column_registry()[static_cast<std::size_t>(k)].slot;
  });
  if (!filter.ok()) std::abort();
  s.filter = filter.filter;
  return s;
}

void report(benchmark::State& state, const hea::Grid& grid, std::uint64_t passed) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * grid.total()));
  state.counters["passing_%"] =
      100.0 * static_cast<double>(passed) / static_cast<double>(state.iterations() * grid.total());
}

// The screening loop of the grid mode: the walk, the kernel, the filter on the row's numbers.
void screen(benchmark::State& state, const Screening& s) {
  const hea::GridTables tables(s.grid, s.properties, data().enthalpy);
  hea::GridEvaluator evaluator(tables);
  std::uint64_t passed = 0;
  hea::RowNumbers row{};
  for (auto _ : state) {
    hea::for_each_evaluated(s.grid, evaluator, 0, s.grid.total(),
                            [&](const hea::CompositionView&, const hea::Parameters& p,
                                const double*) {
                              hea::put_parameters(p, row);
                              passed += s.filter.matches(row.data()) ? 1 : 0;
                              return true;
                            });
  }
  report(state, s.grid, passed);
  state.counters["sets"] = static_cast<double>(evaluator.sets_computed());
}

// The same loop through compute_parameters: fractions and properties gathered per composition.
void screen_plain(benchmark::State& state, const Screening& s) {
  std::uint64_t passed = 0;
  std::vector<double> c(s.grid.size());
  std::vector<hea::ElementProperties> e(s.grid.size());
  const double steps = s.grid.steps();
  for (auto _ : state) {
    hea::for_each_composition(s.grid, 0, s.grid.total(), [&](const hea::CompositionView& view) {
      for (std::uint32_t j = 0; j < view.size; ++j) {
        c[j] = view.count[j] / steps;
        e[j] = s.properties[view.index[j]];
      }
      const hea::Parameters p = hea::compute_parameters(view.size, c.data(), e.data(),
                                                        data().enthalpy);
      const hea::RowNumbers row = hea::row_numbers(p);
      passed += s.filter.matches(row.data()) ? 1 : 0;
    });
  }
  report(state, s.grid, passed);
}

// Five elements at 5 %: 3876 compositions.
void BM_ScreenFiveAtFivePercent(benchmark::State& state) {
  screen(state, screening("0.05", "", kFive));
}
BENCHMARK(BM_ScreenFiveAtFivePercent);

// Five elements at 1 %: 3.76 million compositions.
void BM_ScreenFiveAtOnePercent(benchmark::State& state) {
  screen(state, screening("0.01", "", kFive));
}
BENCHMARK(BM_ScreenFiveAtOnePercent)->Unit(benchmark::kMillisecond);

// 5 of 15 at 5 %: 11.6 million compositions in 3003 element sets.
void BM_ScreenFiveOfFifteenAtFivePercent(benchmark::State& state) {
  screen(state, screening("0.05", "5", kFifteen));
}
BENCHMARK(BM_ScreenFiveOfFifteenAtFivePercent)->Unit(benchmark::kMillisecond);

void BM_ScreenPlainFiveAtOnePercent(benchmark::State& state) {
  screen_plain(state, screening("0.01", "", kFive));
}
BENCHMARK(BM_ScreenPlainFiveAtOnePercent)->Unit(benchmark::kMillisecond);

void BM_ScreenPlainFiveOfFifteenAtFivePercent(benchmark::State& state) {
  screen_plain(state, screening("0.05", "5", kFifteen));
}
BENCHMARK(BM_ScreenPlainFiveOfFifteenAtFivePercent)->Unit(benchmark::kMillisecond);

}  // namespace
