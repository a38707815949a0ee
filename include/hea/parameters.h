// The seven alloy design parameters from element properties and mole fractions: the numeric entry
// point, with no text in it. Every sum starts at 0.0 and adds its terms in component order, so
// that every path (list, grid, Python) gives the same bits for the same components.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "hea/element_table.h"
#include "hea/enthalpy_matrix.h"

namespace hea {

// The gas constant of the mixing entropy, J/(mol K).
inline constexpr double kGasConstant = 8.3144598;

struct Parameters {
  double vec;            // valence electron concentration, electrons per atom
  double delta;          // atomic size mismatch, %
  double chi;            // electronegativity difference, Pauling units
  double entropy;        // ideal mixing entropy, J/(mol K)
  double melting_point;  // mean melting temperature, K
  double enthalpy;       // mixing enthalpy, kJ/mol
  double omega;          // Omega, dimensionless
};

// The row of an alloy that cannot be computed: seven not-a-number.
inline constexpr Parameters kNanParameters = {
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN()};

// Σ c_i x_i.
inline double weighted_sum(std::uint32_t n, const double* c, const ElementProperties* e,
                           double ElementProperties::*x) {
  double sum = 0.0;
  for (std::uint32_t i = 0; i < n; ++i) sum += c[i] * (e[i].*x);
  return sum;
}

// The plain (unweighted) mean of the n values: (Σ x_i) / n.
inline double plain_mean(std::uint32_t n, const ElementProperties* e, double ElementProperties::*x) {
  double sum = 0.0;
  for (std::uint32_t i = 0; i < n; ++i) sum += e[i].*x;
  return sum / n;
}

// Atomic size mismatch in percent: 100 √(Σ c_i (1 − r_i / r̄)²), r̄ the plain mean of the radii.
inline double size_mismatch(std::uint32_t n, const double* c, const ElementProperties* e) {
  const double mean = plain_mean(n, e, &ElementProperties::radius);
  double sum = 0.0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const double deviation = 1 - e[i].radius / mean;
    sum += c[i] * (deviation * deviation);
  }
  return std::sqrt(sum) * 100;
}

// Electronegativity difference: √(Σ c_i (χ_i − χ̄)²), χ̄ the plain mean.
inline double electronegativity_difference(std::uint32_t n, const double* c,
                                           const ElementProperties* e) {
  const double mean = plain_mean(n, e, &ElementProperties::electronegativity);
  double sum = 0.0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const double deviation = e[i].electronegativity - mean;
    sum += c[i] * (deviation * deviation);
  }
  return std::sqrt(sum);
}

// Ideal mixing entropy: −R Σ c_i ln c_i, J/(mol K); −0 for no components.
inline double mixing_entropy(std::uint32_t n, const double* c) {
  double sum = 0.0;
  for (std::uint32_t i = 0; i < n; ++i) sum += c[i] * std::log(c[i]);
  return sum * -kGasConstant;
}

// Mixing enthalpy: 4 Σ_{i<j} c_i c_j H[Z_i][Z_j], kJ/mol, the earlier component giving the row.
// A pair with an atomic number outside the matrix is not a number.
inline double mixing_enthalpy(std::uint32_t n, const double* c, const ElementProperties* e,
                              const EnthalpyMatrix& h) {
  double sum = 0.0;
  for (std::uint32_t i = 0; i + 1 < n; ++i)
    for (std::uint32_t j = i + 1; j < n; ++j)
      sum += c[i] * c[j] * h.pair(e[i].atomic_number, e[j].atomic_number);
  return sum * 4;
}

// Omega = Tm ΔS / (|ΔH| 1000): the entropy term over the enthalpy term, ΔH turned into J/mol.
inline double omega(double enthalpy, double entropy, double melting_point) {
  return (melting_point * entropy) / (std::fabs(enthalpy) * 1000);
}

// The seven numbers of n components with mole fractions c and properties e, in formula order.
// The same operations as the functions above, each sum in its own accumulator adding its terms
// in component order; only the loops are shared, which changes no bit.
inline Parameters compute_parameters(std::uint32_t n, const double* c, const ElementProperties* e,
                                     const EnthalpyMatrix& h) {
  double vec = 0.0, melting_point = 0.0, radii = 0.0, electronegativities = 0.0, c_ln_c = 0.0;
  for (std::uint32_t i = 0; i < n; ++i) {
    vec += c[i] * e[i].vec;
    melting_point += c[i] * e[i].melting_point;
    radii += e[i].radius;
    electronegativities += e[i].electronegativity;
    c_ln_c += c[i] * std::log(c[i]);
  }
  const double mean_radius = radii / n, mean_electronegativity = electronegativities / n;
  double size = 0.0, chi = 0.0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const double deviation = 1 - e[i].radius / mean_radius;
    size += c[i] * (deviation * deviation);
    const double difference = e[i].electronegativity - mean_electronegativity;
    chi += c[i] * (difference * difference);
  }
  Parameters p;
  p.vec = vec;
  p.delta = std::sqrt(size) * 100;
  p.chi = std::sqrt(chi);
  p.entropy = c_ln_c * -kGasConstant;
  p.melting_point = melting_point;
  p.enthalpy = mixing_enthalpy(n, c, e, h);
  p.omega = omega(p.enthalpy, p.entropy, p.melting_point);
  return p;
}

}  // namespace hea
