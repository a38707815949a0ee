// One alloy of the list: its four fields, its components and its seven parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "diagnostics.h"
#include "formula.h"

// The four white-space separated words of a list line; missing ones are empty, words after the
// fourth are ignored.
struct LineFields {
  std::string_view surowa_linijka;  // the formula as written
  std::string_view processing_condition;
  std::string_view struktura;
  std::string_view references;
};
LineFields split_line(std::string_view line);

// The seven numbers of an alloy's row, in the order of the results columns.
struct Parameters {
  double vec, delta, chi, entropia, temperatura_topnienia, entalpia, omega;
};

// Where a line comes from, for warnings.
struct LinePlace {
  std::string_view file;
  std::size_t line;
};

// Distinct names in the order first met.
struct NameList {
  std::vector<std::string_view> names;
  std::unordered_set<std::string_view> seen;
  void add(std::string_view name) {
    if (seen.insert(name).second) names.push_back(name);
  }
  void clear() {
    names.clear();
    seen.clear();
  }
};

// Working memory of one thread, reused from alloy to alloy so that the hot loop allocates
// nothing once it has seen its largest alloy.
struct AlloyWork {
  std::string normalised;  // the rewritten formula, as the console shows it
  Components components;
  std::vector<std::int32_t> tablica_liczb_atomowych_w_linijce;
  std::vector<double> tablica_promieni_atomow_w_linijce;
  std::vector<double> tablica_paulingow_w_linijce;
  std::vector<double> tablica_vec_w_linijce;
  std::vector<double> tablica_tm_w_linijce;
  std::vector<std::uint64_t> seen_in_alloy;  // per element record: the alloy that last used it
  std::uint64_t alloy_count = 0;
  std::vector<bool> noted_once;  // per element record: once-per-run notes already made here
  NameList unknown, repeated;  // symbols of this alloy to warn about
};

// Normalises the formula, splits it into components, looks them up in the element table and
// computes the seven parameters. A malformed formula gives seven NaN. Warnings go to notes.
Parameters evaluate_alloy(std::string_view formula, AlloyWork& w, const LinePlace& place,
                          Notes& notes);
