// The seven parameters of grid compositions straight from their counts: the terms that depend only
// on the set of present elements worked out once per set, with the bits of compute_parameters.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hea/columns.h"
#include "hea/composition_grid.h"
#include "hea/element_table.h"
#include "hea/enthalpy_matrix.h"
#include "hea/parameters.h"

namespace hea {

// What every thread of a grid run shares, read-only once built: the listed elements' properties,
// and for each count k of the grid's N steps its mole fraction and c ln c.
//
// The mole fraction of a count is the list path's count / sum of counts for the printed formula:
// (k * unit) / (N * unit), unit the printed amount of one step. Both are whole numbers below
// 2^53, so the division rounds the one exact quotient k / N once, and the list path, which parses
// the amounts and sums them in formula order, gets the same two operands.
class GridTables {
 public:
  // properties: one per listed element of the grid, in listed order (the list path's properties
  // for its symbol, radius set applied).
  GridTables(const Grid& grid, std::span<const ElementProperties> properties,
             const EnthalpyMatrix& matrix);

  const Grid& grid() const { return *grid_; }
  const EnthalpyMatrix& matrix() const { return *matrix_; }
  const ElementProperties& element(std::size_t i) const { return properties_[i]; }
  // The fraction of each count 0 .. N, and its c ln c as mixing_entropy adds it.
  const double* fractions() const { return fraction_.data(); }
  const double* entropy_terms() const { return entropy_term_.data(); }
  // The most elements a composition of the grid holds: the pick maximum, or all listed.
  std::uint32_t max_present() const { return max_present_; }

 private:
  const Grid* grid_;
  const EnthalpyMatrix* matrix_;
  std::vector<ElementProperties> properties_;
  std::vector<double> fraction_;
  std::vector<double> entropy_term_;
  std::uint32_t max_present_ = 0;
};

// The terms of one set of present elements, in the order compute_parameters uses them. The list
// path computes d = 1 - r_i / r̄ and adds c_i * (d * d): d * d depends on the set alone and
// keeps its bits when worked out ahead; so do χ_i - χ̄ and the pair enthalpies.
struct ElementSetTerms {
  std::uint64_t mask = 0;  // 0 for none: every composition holds an element
  std::uint32_t size = 0;
  const double* vec = nullptr;            // VEC_i
  const double* melting_point = nullptr;  // Tm_i
  const double* size_term = nullptr;      // (1 - r_i / r̄)², r̄ the plain mean of the set
  const double* chi_term = nullptr;       // (χ_i - χ̄)², χ̄ the plain mean of the set
  const double* pair = nullptr;           // H[Z_i][Z_j] for i < j, i outer, in summing order
};

// Evaluates compositions of one grid. One per thread: it keeps a small direct-mapped cache of
// element sets keyed by CompositionView::mask, so that a pick grid, whose set changes every few
// compositions as the walk moves between the last two elements, finds its sets again.
class GridEvaluator {
 public:
  explicit GridEvaluator(const GridTables& tables);

  // The seven parameters of the composition, bit for bit those of compute_parameters on its
  // fractions and its present elements' properties in listed order.
  Parameters evaluate(const CompositionView& view) {
    if (view.mask != current_.mask) select(view.mask, view.size);
    double* c = fractions_;
    for (std::uint32_t j = 0; j < view.size; ++j) c[j] = count_fraction_[view.count[j]];
    switch (view.size) {
      case 2: return compute<2>(view.size, c, view.count);
      case 3: return compute<3>(view.size, c, view.count);
      case 4: return compute<4>(view.size, c, view.count);
      case 5: return compute<5>(view.size, c, view.count);
      case 6: return compute<6>(view.size, c, view.count);
      case 7: return compute<7>(view.size, c, view.count);
      case 8: return compute<8>(view.size, c, view.count);
      default: return compute<0>(view.size, c, view.count);
    }
  }

  // The mole fractions of the last composition evaluated, one per present element.
  const double* fractions() const { return fractions_; }
  // Sets computed so far (cache misses), for tests and benchmarks.
  std::uint64_t sets_computed() const { return sets_computed_; }

 private:
  // The cache takes at most about this many bytes (a core's L2 cache), and holds at most 2^10
  // sets: enough for the walk of 5 of 15 elements to find nearly every set again.
  static constexpr std::size_t kCacheBytes = 512 * 1024;
  static constexpr unsigned kMaxCacheBits = 10;

  void select(std::uint64_t mask, std::uint32_t size);
  void compute_set(std::uint64_t mask, std::size_t slot);

  // The sums of compute_parameters, each in its own order; Size > 0 is the set's size known when
  // compiling, so that the loops unroll into straight code (0: any size, taken from n).
  template <std::uint32_t Size>
  Parameters compute(std::uint32_t n, const double* c, const std::uint32_t* count) const {
    if constexpr (Size > 0) n = Size;
    const ElementSetTerms& s = current_;
    double vec = 0.0, size = 0.0, chi = 0.0, entropy = 0.0, melting = 0.0, enthalpy = 0.0;
#pragma GCC unroll 8
    for (std::uint32_t j = 0; j < n; ++j) {
      vec += c[j] * s.vec[j];
      size += c[j] * s.size_term[j];
      chi += c[j] * s.chi_term[j];
      entropy += count_entropy_[count[j]];
      melting += c[j] * s.melting_point[j];
    }
    const double* h = s.pair;
#pragma GCC unroll 8
    for (std::uint32_t i = 0; i + 1 < n; ++i)
#pragma GCC unroll 8
      for (std::uint32_t j = i + 1; j < n; ++j) enthalpy += c[i] * c[j] * *h++;
    Parameters p;
    p.vec = vec;
    p.delta = std::sqrt(size) * 100;
    p.chi = std::sqrt(chi);
    p.entropy = entropy * -kGasConstant;
    p.melting_point = melting;
    p.enthalpy = enthalpy * 4;
    p.omega = omega(p.enthalpy, p.entropy, p.melting_point);
    return p;
  }

  const GridTables* tables_;
  const double* count_fraction_;  // the tables' fraction of each count
  const double* count_entropy_;   // and its c ln c
  std::size_t stride_ = 0;  // doubles of one cached set
  unsigned cache_bits_ = 0;  // the cache holds 2^cache_bits_ sets
  std::vector<std::uint64_t> slot_mask_;  // the set each slot holds; 0 when empty
  std::vector<double> slots_;
  ElementSetTerms current_;
  // Written for every composition: kept inside the evaluator, away from other threads' data (a
  // small heap block beside another thread's would be written by both through one cache line).
  double fractions_[kGridMaxElements] = {};
  std::uint64_t sets_computed_ = 0;
};

// The seven parameters into their slots of a row's numbers, as row_numbers puts them, leaving
// the further slots as they are: for the screening loop, where a further column is filled only
// when a condition or the table needs it.
inline void put_parameters(const Parameters& p, RowNumbers& numbers) {
  const auto at = [&numbers](NumberSlot slot) -> double& {
    return numbers[static_cast<std::size_t>(slot)];
  };
  at(NumberSlot::vec) = p.vec;
  at(NumberSlot::delta) = p.delta;
  at(NumberSlot::chi) = p.chi;
  at(NumberSlot::entropy) = p.entropy;
  at(NumberSlot::melting_point) = p.melting_point;
  at(NumberSlot::enthalpy) = p.enthalpy;
  at(NumberSlot::omega) = p.omega;
}

}  // namespace hea
