// Micro benchmarks of the per-alloy path: formula rewrite and split, the seven parameters,
// evaluate_alloy on loaded tables and the results row.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "alloy.h"
#include "diagnostics.h"
#include "elements.h"
#include "enthalpy.h"
#include "formula.h"
#include "globals.h"
#include "parameters.h"
#include "results.h"

#ifndef HEA_DATA_DIR
#define HEA_DATA_DIR ""
#endif

namespace {

// Typical list lines: equiatomic, decimal counts, refractory, six components.
constexpr std::string_view kLines[] = {
    "CoCrFeMnNi AC FCC Cantor2004",       "Al0.5CoCrCuFeNi AC FCC Yeh2004",
    "Al0.37Co1.2CrFe0.8Ni2 AC FCC gen42", "HfNbTaTiZr AC BCC Senkov2011",
    "AlCoCrFeNiTi0.5 AC BCC Zhou2007",    "Al0.3CoCrFeNi HOM FCC Shun2009",
};
constexpr std::size_t kLineCount = std::size(kLines);

// Used when the bundled data files are not found: the elements of kLines and a few pairs.
constexpr const char* kInlineElements =
    "Al 13 1.43 1.61 3 933.47\nTi 22 1.462 1.54 4 1941\nCr 24 1.285 1.66 6 2180\n"
    "Mn 25 1.292 1.55 7 1519\nFe 26 1.277 1.83 8 1811\nCo 27 1.25 1.88 9 1768\n"
    "Ni 28 1.246 1.91 10 1728\nCu 29 1.278 1.9 11 1357.77\nZr 40 1.602 1.33 4 2128\n"
    "Nb 41 1.473 1.6 5 2750\nHf 72 1.58 1.3 4 2506\nTa 73 1.47 1.5 5 3290\n";

struct Pair {
  int a, b;
  double h;
};
constexpr Pair kInlinePairs[] = {{13, 28, -22}, {13, 27, -19}, {13, 24, -10}, {13, 26, -11},
                                 {24, 27, -4},  {26, 27, -1},  {24, 26, -1},  {24, 28, -7},
                                 {26, 28, -2},  {25, 27, -5},  {24, 25, 2},   {25, 28, -8}};

std::string inline_enthalpy_text() {
  std::vector<double> m(kMatrixSize * kMatrixSize, 0.0);
  for (const Pair& p : kInlinePairs) m[p.a * kMatrixSize + p.b] = m[p.b * kMatrixSize + p.a] = p.h;
  std::ostringstream text;
  for (std::size_t i = 0; i < m.size(); ++i)
    text << m[i] << ((i + 1) % kMatrixSize == 0 ? '\n' : ' ');
  return text.str();
}

using Parser = void (*)(std::istream&, std::string_view, Notes&);

bool load(const char* file, Parser parse, const std::string& fallback, Notes& notes) {
  std::ifstream in;
  if (*HEA_DATA_DIR != '\0') in.open(std::string(HEA_DATA_DIR) + "/" + file);
  if (in.is_open()) {
    parse(in, file, notes);
    return true;
  }
  std::istringstream text(fallback);
  parse(text, "inline", notes);
  return false;
}

// Loads the tables once (on first use, after every static of the library is built); returns
// the label naming where they came from.
const char* tables() {
  static const char* const label = [] {
    Notes notes;  // the inline table's short-file notes are expected: dropped
    const bool elements = load(kElementFile, parse_element_records, kInlineElements, notes);
    const bool pairs = load(kEnthalpyFile, parse_enthalpy_matrix, inline_enthalpy_text(), notes);
    return elements && pairs ? "bundled tables" : "inline tables";
  }();
  return label;
}

// A five-component alloy, Al0.5CoCrFeNi, with its per-component data out of the tables.
struct FiveComponents {
  std::uint32_t n = 0;
  std::vector<double> ulamki, promien, pauling, vec, tm;
  std::vector<std::int32_t> z;
  Parameters p{};
};

const FiveComponents& five() {
  static const FiveComponents a = [] {
    tables();
    AlloyWork w;
    Notes notes;
    FiveComponents f;
    f.p = evaluate_alloy("Al0.5CoCrFeNi", w, {"bench", 1}, notes);
    f.n = static_cast<std::uint32_t>(w.components.symbole_w_linijce.size());
    f.ulamki = w.components.ulamki_molowe_w_linijce;
    f.promien = w.tablica_promieni_atomow_w_linijce;
    f.pauling = w.tablica_paulingow_w_linijce;
    f.vec = w.tablica_vec_w_linijce;
    f.tm = w.tablica_tm_w_linijce;
    f.z = w.tablica_liczb_atomowych_w_linijce;
    return f;
  }();
  return a;
}

std::string_view formula_of(std::string_view line) { return line.substr(0, line.find(' ')); }

// items/s counts alloys (or single calls); bytes/s the formula or row text handled.
void finish(benchmark::State& state, std::size_t items, std::size_t bytes) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items));
  if (bytes != 0) state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

std::size_t formula_bytes() {
  std::size_t bytes = 0;
  for (std::string_view line : kLines) bytes += formula_of(line).size();
  return bytes;
}

void BM_normalise_formula(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    for (std::string_view line : kLines) {
      normalise_formula(formula_of(line), out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  finish(state, kLineCount, formula_bytes());
}
BENCHMARK(BM_normalise_formula);

void BM_split_components(benchmark::State& state) {
  std::vector<std::string> normalised(kLineCount);
  for (std::size_t i = 0; i < kLineCount; ++i)
    normalise_formula(formula_of(kLines[i]), normalised[i]);
  Components c;
  for (auto _ : state) {
    for (const std::string& text : normalised) benchmark::DoNotOptimize(split_components(text, c));
  }
  finish(state, kLineCount, formula_bytes());
}
BENCHMARK(BM_split_components);

// One call per iteration of one of the seven formulas on five().
template <class Call>
void per_call(benchmark::State& state, Call call) {
  for (auto _ : state) benchmark::DoNotOptimize(call(five()));
  finish(state, 1, 0);
}

void BM_licze_VEC(benchmark::State& state) {
  per_call(state, [](const FiveComponents& a) {
    return licze_VEC(a.n, a.ulamki.data(), a.vec.data());
  });
}
BENCHMARK(BM_licze_VEC);

void BM_licze_mala_delta(benchmark::State& state) {
  per_call(state, [](const FiveComponents& a) {
    return licze_mala_delta(a.n, a.ulamki.data(), a.promien.data());
  });
}
BENCHMARK(BM_licze_mala_delta);

void BM_licze_delta_chi(benchmark::State& state) {
  per_call(state, [](const FiveComponents& a) {
    return licze_delta_chi(a.n, a.ulamki.data(), a.pauling.data());
  });
}
BENCHMARK(BM_licze_delta_chi);

void BM_licze_delta_s(benchmark::State& state) {
  per_call(state, [](const FiveComponents& a) { return licze_delta_s(a.n, a.ulamki.data()); });
}
BENCHMARK(BM_licze_delta_s);

void BM_licze_temp_m(benchmark::State& state) {
  per_call(state, [](const FiveComponents& a) {
    return licze_temp_m(a.n, a.ulamki.data(), a.tm.data());
  });
}
BENCHMARK(BM_licze_temp_m);

void BM_licze_entalpia_mix(benchmark::State& state) {
  per_call(state, [](const FiveComponents& a) {
    return licze_entalpia_mix(a.n, a.ulamki.data(), a.z.data());
  });
}
BENCHMARK(BM_licze_entalpia_mix);

void BM_licze_omega(benchmark::State& state) {
  per_call(state, [](const FiveComponents& a) {
    return licze_omega(a.p.entalpia, a.p.entropia, a.p.temperatura_topnienia);
  });
}
BENCHMARK(BM_licze_omega);

void BM_evaluate_alloy(benchmark::State& state) {
  state.SetLabel(tables());
  AlloyWork w;
  Notes notes;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kLineCount; ++i) {
      benchmark::DoNotOptimize(evaluate_alloy(formula_of(kLines[i]), w, {"bench", i + 1}, notes));
      notes.clear();
    }
  }
  finish(state, kLineCount, formula_bytes());
}
BENCHMARK(BM_evaluate_alloy);

// The rows of kLines, each appended to a buffer emptied once per iteration.
void BM_append_tsv_row(benchmark::State& state) {
  tables();
  std::vector<LineFields> fields;
  std::vector<Parameters> params;
  AlloyWork w;
  Notes notes;
  for (std::string_view line : kLines) {
    fields.push_back(split_line(line));
    params.push_back(evaluate_alloy(fields.back().surowa_linijka, w, {"bench", 1}, notes));
  }
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (std::size_t i = 0; i < kLineCount; ++i) append_tsv_row(out, fields[i], params[i]);
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, kLineCount, out.size());
}
BENCHMARK(BM_append_tsv_row);

// The whole per-line work of a batch run: split the line, evaluate it, append its row.
void BM_line_to_row(benchmark::State& state) {
  state.SetLabel(tables());
  AlloyWork w;
  Notes notes;
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (std::size_t i = 0; i < kLineCount; ++i) {
      const LineFields fields = split_line(kLines[i]);
      const Parameters p = evaluate_alloy(fields.surowa_linijka, w, {"bench", i + 1}, notes);
      append_tsv_row(out, fields, p);
      notes.clear();
    }
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, kLineCount, out.size());
}
BENCHMARK(BM_line_to_row);

}  // namespace
