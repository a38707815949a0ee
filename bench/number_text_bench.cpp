// Benchmarks of the six-decimal text against snprintf and to_chars, and of the count conversion.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hea/number_text.h"

namespace hea {
namespace {

// The seven numbers of one alloy's row, as they typically come out.
constexpr double kRow[] = {7.2, 5.66, 0.1, 13.38, 1950.5, -12.32, 1.12};
constexpr std::string_view kCounts[] = {"1", "0.5", "0.3", "2.1"};

// Every case does one row (or one set of counts) per iteration; items/s counts single calls.
void finish(benchmark::State& state, std::size_t calls_per_iteration) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(calls_per_iteration));
}

void BM_format_fixed6(benchmark::State& state) {
  char text[kFixed6MaxChars];
  for (auto _ : state) {
    for (double x : kRow) {
      benchmark::DoNotOptimize(format_fixed6(x, text));
      benchmark::ClobberMemory();
    }
  }
  finish(state, std::size(kRow));
}
BENCHMARK(BM_format_fixed6);

void BM_append_fixed6_row(benchmark::State& state) {
  std::string row;
  for (auto _ : state) {
    row.clear();
    for (double x : kRow) {
      append_fixed6(row, x);
      row.push_back('\t');
    }
    benchmark::DoNotOptimize(row.data());
  }
  finish(state, std::size(kRow));
}
BENCHMARK(BM_append_fixed6_row);

void BM_snprintf_f(benchmark::State& state) {
  char text[kFixed6MaxChars];
  for (auto _ : state) {
    for (double x : kRow) benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%f", x));
  }
  finish(state, std::size(kRow));
}
BENCHMARK(BM_snprintf_f);

void BM_to_chars_fixed6(benchmark::State& state) {
  char text[kFixed6MaxChars];
  for (auto _ : state) {
    for (double x : kRow) {
      benchmark::DoNotOptimize(
          std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 6).ptr);
      benchmark::ClobberMemory();
    }
  }
  finish(state, std::size(kRow));
}
BENCHMARK(BM_to_chars_fixed6);

void BM_parse_count(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view word : kCounts) {
      benchmark::DoNotOptimize(word.data());
      benchmark::DoNotOptimize(parse_count(word));
    }
  }
  finish(state, std::size(kCounts));
}
BENCHMARK(BM_parse_count);

void BM_strtod(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view word : kCounts)
      benchmark::DoNotOptimize(std::strtod(word.data(), nullptr));
  }
  finish(state, std::size(kCounts));
}
BENCHMARK(BM_strtod);

}  // namespace
}  // namespace hea

BENCHMARK_MAIN();
