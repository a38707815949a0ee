// Tests of the literature's further alloy parameters and phase verdicts: the published tables they
// must reproduce, the special values of each formula and the bounds of each rule.
#include "hea/literature_parameters.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using hea::ParameterStatus;
using hea::Verdict;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Element data of the published checks, one row per element:
// - r_guo_liu: Guo & Liu, Prog. Nat. Sci.: Mater. Int. 21 (2011) 433, Table 1, in pm;
// - r_kittel: Kittel, Introduction to Solid State Physics, 8th ed., ch. 3, Table 9 (CN12), pm;
//   both as transcribed in the reference data's radius_sets.tsv;
// - pauling, tm (K), vec: pymatgen 2022.11.7 periodic_table.json ("X", "Melting point") and the
//   Magpie shell tables, as in the reference data's elements_reference.tsv;
// - bulk (GPa): pymatgen "Bulk modulus"; Zr has none there, so Zr takes 83.335, the
//   "compressibility" column of matminer's Miedema.csv (the same figures as Kittel's table of bulk
//   moduli: Mn 59.67, Cr 190.3 there against pymatgen's 120 and 160).
struct Element {
  std::string_view symbol;
  std::int32_t z;
  double r_guo_liu, r_kittel, pauling, tm, vec, bulk;
};

constexpr Element kElements[] = {
    {"Al", 13, 143.2, 143.0, 1.61, 933.47, 3, 76},  {"Ti", 22, 146.2, 146.0, 1.54, 1941, 4, 110},
    {"V", 23, 131.6, 135.0, 1.63, 2183, 5, 160},    {"Cr", 24, 124.9, 128.0, 1.66, 2180, 6, 160},
    {"Mn", 25, 135.0, 126.0, 1.55, 1519, 7, 120},   {"Fe", 26, 124.1, 127.0, 1.83, 1811, 8, 170},
    {"Co", 27, 125.1, 125.0, 1.88, 1768, 9, 180},   {"Ni", 28, 124.6, 125.0, 1.91, 1728, 10, 180},
    {"Cu", 29, 127.8, 128.0, 1.90, 1357.77, 11, 140},
    {"Zr", 40, 160.3, 160.0, 1.33, 2128, 4, 83.335},
    {"Nb", 41, 142.9, 147.0, 1.60, 2750, 5, 170},   {"Mo", 42, 136.3, 140.0, 2.16, 2896, 6, 230},
    {"Hf", 72, 157.8, 158.0, 1.30, 2506, 4, 110},   {"Ta", 73, 143.0, 147.0, 1.50, 3290, 5, 200},
    {"W", 74, 136.7, 141.0, 2.36, 3695, 6, 310},
};

// Takeuchi & Inoue, Mater. Trans. 46 (2005) 2817, kJ/mol, as in pair_enthalpy_reference.tsv.
struct PairEnthalpy {
  std::string_view a, b;
  double h;
};

constexpr PairEnthalpy kPairs[] = {
    {"Al", "Co", -19}, {"Al", "Cr", -10}, {"Al", "Cu", -1}, {"Al", "Fe", -11}, {"Al", "Mn", -19},
    {"Al", "Ni", -22}, {"Co", "Cr", -4},  {"Co", "Cu", 6},  {"Co", "Fe", -1},  {"Co", "Mn", -5},
    {"Co", "Ni", 0},   {"Cr", "Cu", 12},  {"Cr", "Fe", -1}, {"Cr", "Mn", 2},   {"Cr", "Ni", -7},
    {"Cu", "Fe", 13},  {"Cu", "Mn", 4},   {"Cu", "Ni", 4},  {"Fe", "Mn", 0},   {"Fe", "Ni", -2},
    {"Mn", "Ni", -8},  {"Ti", "Zr", 0},   {"Ti", "Nb", 2},  {"Ti", "Hf", 0},   {"Ti", "Ta", 1},
    {"Zr", "Nb", 4},   {"Zr", "Hf", 0},   {"Zr", "Ta", 3},  {"Nb", "Hf", 4},   {"Nb", "Ta", 0},
    {"Hf", "Ta", 3},
};

const Element* find_element(std::string_view symbol) {
  for (const Element& e : kElements)
    if (e.symbol == symbol) return &e;
  return nullptr;
}

double pair_enthalpy(std::string_view a, std::string_view b) {
  for (const PairEnthalpy& p : kPairs)
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return p.h;
  ADD_FAILURE() << "no pair enthalpy for " << a << "-" << b;
  return kNan;
}

// One alloy's fractions and property columns, in formula order. The fractions and enthalpy are
// formed as the calculator forms them, count / (sum of counts) and 4 sum_{i<j} c_i c_j H_ij from
// the pairs above, each sum from 0.0 in component order; the entropy is hea::mixing_entropy.
struct Alloy {
  std::vector<std::string_view> symbols;
  std::vector<double> c, r_guo_liu, r_kittel, pauling, tm, vec, bulk;

  std::uint32_t n() const { return static_cast<std::uint32_t>(c.size()); }

  double entropy() const { return hea::mixing_entropy(n(), c.data()); }
  double entropy_with_r(double gas_constant) const {
    double sum = 0.0;
    for (double x : c) sum += x * std::log(x);
    return sum * -gas_constant;
  }
  double enthalpy() const {
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
      for (std::size_t j = i + 1; j < c.size(); ++j)
        sum += c[i] * c[j] * pair_enthalpy(symbols[i], symbols[j]);
    return sum * 4;
  }
  double mean(const std::vector<double>& v) const {
    double sum = 0.0;
    for (std::size_t i = 0; i < c.size(); ++i) sum += c[i] * v[i];
    return sum;
  }
};

// 'Al0.5CoCrCuFeNi': a capital, an optional small letter, an optional count (1 when absent).
void split_formula(std::string_view formula, std::vector<std::string_view>& symbols,
                   std::vector<double>& counts) {
  for (std::size_t k = 0; k < formula.size();) {
    std::size_t end = k + 1;
    if (end < formula.size() && std::islower(static_cast<unsigned char>(formula[end]))) ++end;
    symbols.push_back(formula.substr(k, end - k));
    std::size_t digits = end;
    while (digits < formula.size() && !std::isupper(static_cast<unsigned char>(formula[digits])))
      ++digits;
    counts.push_back(digits > end ? std::stod(std::string(formula.substr(end, digits - end))) : 1);
    k = digits;
  }
}

Alloy alloy(std::string_view formula) {
  Alloy a;
  std::vector<double> counts;
  split_formula(formula, a.symbols, counts);
  double total = 0.0;
  for (double x : counts) total += x;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const Element* e = find_element(a.symbols[i]);
    if (e == nullptr) ADD_FAILURE() << "no element data for " << a.symbols[i];
    const Element none{};
    const Element& d = e != nullptr ? *e : none;
    a.c.push_back(counts[i] / total);
    a.r_guo_liu.push_back(d.r_guo_liu);
    a.r_kittel.push_back(d.r_kittel);
    a.pauling.push_back(d.pauling);
    a.tm.push_back(d.tm);
    a.vec.push_back(d.vec);
    a.bulk.push_back(d.bulk);
  }
  return a;
}

double rounded(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(x * scale) / scale;
}

// The parameters the published tables print, each from the radius set and data its paper used.
double delta_kittel(const Alloy& a) {
  return hea::weighted_size_mismatch(a.n(), a.c.data(), a.r_kittel.data());
}
double delta_guo_liu(const Alloy& a) {
  return hea::weighted_size_mismatch(a.n(), a.c.data(), a.r_guo_liu.data());
}
double enthalpy(const Alloy& a) { return a.enthalpy(); }
double chi_pauling(const Alloy& a) {
  return hea::weighted_electronegativity_difference(a.n(), a.c.data(), a.pauling.data());
}
double lambda_guo_liu(const Alloy& a) {
  return hea::lambda_parameter(a.entropy(), delta_guo_liu(a)).value;
}
double lambda_guo_liu_r_8_31(const Alloy& a) {
  return hea::lambda_parameter(a.entropy_with_r(8.31), delta_guo_liu(a)).value;
}
double excess_guo_liu(const Alloy& a) {
  return hea::excess_entropy(a.n(), a.c.data(), a.r_guo_liu.data());
}
double phi_guo_liu(const Alloy& a) {
  return hea::phi_parameter(a.entropy(), a.enthalpy(), a.mean(a.tm), excess_guo_liu(a)).value;
}
double elastic_guo_liu(const Alloy& a) {
  return hea::elastic_strain_energy(a.n(), a.c.data(), a.bulk.data(), a.r_guo_liu.data());
}

// A published value: what the paper prints, and what this code gives at the paper's precision.
// The two differ only in rows whose comment says why.
struct Published {
  const char* formula;
  double (*parameter)(const Alloy&);
  double printed, ours;
  int decimals;
};

// ---------------------------------------------------------------------------------------------
// Published tables
// ---------------------------------------------------------------------------------------------

TEST(PublishedLiteratureValues, Tables) {
  const Published rows[] = {
      // Yang & Zhang, Mater. Chem. Phys. 132 (2012) 233, Table 1: delta with the weighted mean
      // radius and Kittel's radii, and dH (which checks the fixture's enthalpies, used by the
      // verdict tests). Their CoCrFeNiCuAl0.3 row is a misprint and is left out.
      {"CoCrFeNiAl", delta_kittel, 5.25, 5.25, 2},
      {"CoCrFeNiCu", delta_kittel, 1.07, 1.07, 2},
      {"CoCrFeNiMn", delta_kittel, 0.92, 0.92, 2},
      {"CoCrFeNiCuAl0.5", delta_kittel, 3.82, 3.82, 2},
      {"CoCrFeNiAl", enthalpy, -12.32, -12.32, 2},
      {"CoCrFeNiCu", enthalpy, 3.20, 3.20, 2},
      {"CoCrFeNiMn", enthalpy, -4.16, -4.16, 2},
      {"CoCrFeNiCuAl0.5", enthalpy, -1.52, -1.52, 2},
      // Guo & Liu, Prog. Nat. Sci. 21 (2011) 433, Table 2: electronegativity difference around
      // the weighted mean, Pauling values.
      {"FeNi2CrCuAl0.2", chi_pauling, 0.10, 0.10, 2},
      {"FeCoNiCrCuAl3", chi_pauling, 0.13, 0.13, 2},
      {"WNbMoTa", chi_pauling, 0.36, 0.36, 2},
      // Singh et al., Intermetallics 53 (2014) 112, Table 1: LAMBDA with the Guo-Liu radii. With
      // R = 8.3144598 every value comes out 0.05 % above the table (1.252, 12.535, 2.160, 0.499):
      // the table was computed with R = 8.31 J/(mol K), which reproduces the first three exactly.
      // The last stays 0.49874 against the printed 0.498 (its delta would have to be 5.4283 %
      // instead of 5.4272 %): not explained.
      {"MnCoCrFeNi", lambda_guo_liu, 1.251, 1.252, 3},
      {"CuCoCrFeNi", lambda_guo_liu, 12.529, 12.535, 3},
      {"W27.3Nb22.7Mo25.6Ta24.4", lambda_guo_liu, 2.159, 2.160, 3},
      {"AlCuCoCrFeNi0.5", lambda_guo_liu, 0.498, 0.499, 3},
      {"MnCoCrFeNi", lambda_guo_liu_r_8_31, 1.251, 1.251, 3},
      {"CuCoCrFeNi", lambda_guo_liu_r_8_31, 12.529, 12.529, 3},
      {"W27.3Nb22.7Mo25.6Ta24.4", lambda_guo_liu_r_8_31, 2.159, 2.159, 3},
      {"AlCuCoCrFeNi0.5", lambda_guo_liu_r_8_31, 0.498, 0.499, 3},
      // Ye et al., Intermetallics 59 (2015) 75, supplementary tables: |S_E| / k_B with the Guo-Liu
      // radii. CoCrFeMnNi gives 0.03838 (0.0383776) against the table's 0.03835: the table's
      // figure is the mean of the two packing fractions' values each first rounded to four
      // decimals, (0.0293 + 0.0474) / 2 (see ExcessEntropyTableRoundsEachPacking).
      {"CoCrFeMnNi", excess_guo_liu, 0.03835, 0.03838, 5},
      {"FeCoNiCrCu", excess_guo_liu, 0.0038, 0.0038, 4},
      {"FeCoNiCrCuAl0.5", excess_guo_liu, 0.0644, 0.0644, 4},
      // Ye et al., Scr. Mater. 104 (2015) 53: PHI with the Guo-Liu radii and Takeuchi-Inoue dH.
      {"FeCrCuNiCo", phi_guo_liu, 369, 369, 0},
      {"FeCrCuNiAl", phi_guo_liu, 11, 11, 0},
      // DH_EL, Andreoli et al., Materialia 5 (2019) 100222, as quoted by others (2.98 and 11.13
      // kJ/mol, Guo-Liu radii). Not reproduced: the sphere volumes of the Guo-Liu radii with the
      // bulk moduli of the fixture give 3.003 and 10.803. The quoted values hang on the bulk
      // moduli: 11.13 needs B(Zr) = 89.6 GPa instead of 83.3 (DH_EL rises 0.052 kJ/mol per GPa
      // of Zr), 2.98 needs B(Mn) = 118.9 instead of 120 GPa (or a Mn radius of 134.96 pm).
      // Kittel's radii give 0.33 and 6.80, the measured molar volumes 1.05 and 9.21, so neither
      // is what the quotes used.
      {"CoCrFeMnNi", elastic_guo_liu, 2.98, 3.00, 2},
      {"HfNbTaTiZr", elastic_guo_liu, 11.13, 10.80, 2},
  };
  for (const Published& row : rows) {
    SCOPED_TRACE(row.formula);
    EXPECT_EQ(rounded(row.parameter(alloy(row.formula)), row.decimals), row.ours);
  }
}

TEST(PublishedLiteratureValues, ExcessEntropyTableRoundsEachPacking) {
  const Alloy a = alloy("CoCrFeMnNi");
  const double bcc = hea::excess_entropy_at_packing(a.n(), a.c.data(), a.r_guo_liu.data(), 0.68);
  const double fcc = hea::excess_entropy_at_packing(a.n(), a.c.data(), a.r_guo_liu.data(), 0.74);
  EXPECT_EQ(rounded(bcc, 4), -0.0293);
  EXPECT_EQ(rounded(fcc, 4), -0.0474);
  EXPECT_EQ(rounded((rounded(-bcc, 4) + rounded(-fcc, 4)) / 2, 5), 0.03835);
}

TEST(PublishedLiteratureValues, DefinedStatusOnPublishedAlloys) {
  const Alloy a = alloy("CuCoCrFeNi");
  EXPECT_EQ(hea::lambda_parameter(a.entropy(), delta_guo_liu(a)).status, ParameterStatus::ok);
  const hea::ParameterResult phi =
      hea::phi_parameter(a.entropy(), a.enthalpy(), a.mean(a.tm), excess_guo_liu(a));
  EXPECT_EQ(phi.status, ParameterStatus::ok);
}

// ---------------------------------------------------------------------------------------------
// Formulas and special values
// ---------------------------------------------------------------------------------------------

// Two components with fractions 0.75 and 0.25 tell the weighted mean from the plain one.
TEST(LiteratureFormulas, DispersionUsesTheWeightedMean) {
  const double c[] = {0.75, 0.25}, v[] = {1.0, 3.0}, chi[] = {1.0, 2.0};
  // r_mean = 1.5: deviations 1/3 and -1; the plain mean 2 would give 50 %.
  EXPECT_DOUBLE_EQ(hea::weighted_size_mismatch(2, c, v), 100 * std::sqrt(1.0 / 3.0));
  // chi_mean = 1.25: deviations -0.25 and 0.75; the plain mean would give 0.5.
  EXPECT_DOUBLE_EQ(hea::weighted_electronegativity_difference(2, c, chi), std::sqrt(0.1875));
  // chi_mean = 1.25: deviations 0.2 and -0.6, in %.
  EXPECT_DOUBLE_EQ(hea::relative_electronegativity_difference(2, c, chi), 100 * std::sqrt(0.12));
}

// Equal values give exactly 0, where the plain sums leave about 1e-14 (seven equal radii at 1/7).
TEST(LiteratureFormulas, EqualValuesGiveExactlyZero) {
  const struct {
    const char* name;
    std::vector<double> c, v;
  } cases[] = {
      {"seven equal", std::vector<double>(7, 1.0 / 7), std::vector<double>(7, 125.0)},
      {"six equal", std::vector<double>(6, 1.0 / 6), std::vector<double>(6, 1.0)},
      {"one component", {1.0}, {143.2}},
      {"absent component differs", {0.5, 0.0, 0.5}, {125.0, 200.0, 125.0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const auto n = static_cast<std::uint32_t>(k.c.size());
    EXPECT_EQ(hea::weighted_size_mismatch(n, k.c.data(), k.v.data()), 0.0);
    EXPECT_EQ(hea::weighted_electronegativity_difference(n, k.c.data(), k.v.data()), 0.0);
    EXPECT_EQ(hea::relative_electronegativity_difference(n, k.c.data(), k.v.data()), 0.0);
    EXPECT_EQ(hea::excess_entropy(n, k.c.data(), k.v.data()), 0.0);
    EXPECT_EQ(hea::excess_entropy_at_packing(n, k.c.data(), k.v.data(), 0.68), 0.0);
    EXPECT_EQ(hea::gamma_parameter(n, k.c.data(), k.v.data()), 1.0);
  }
}

// NaN anywhere, even in a component of fraction 0, comes out as NaN, not as the 0 of equal values.
TEST(LiteratureFormulas, NotANumberPropagates) {
  const struct {
    const char* name;
    std::vector<double> c, v;
  } cases[] = {
      {"radius", {0.5, 0.5}, {125.0, kNan}},
      {"fraction", {kNan, 0.5}, {125.0, 125.0}},
      {"radius of an absent component", {0.5, 0.0, 0.5}, {125.0, kNan, 125.0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const auto n = static_cast<std::uint32_t>(k.c.size());
    EXPECT_TRUE(std::isnan(hea::weighted_size_mismatch(n, k.c.data(), k.v.data())));
    EXPECT_TRUE(std::isnan(hea::weighted_electronegativity_difference(n, k.c.data(), k.v.data())));
    EXPECT_TRUE(std::isnan(hea::excess_entropy(n, k.c.data(), k.v.data())));
    EXPECT_TRUE(std::isnan(hea::gamma_parameter(n, k.c.data(), k.v.data())));
    EXPECT_TRUE(std::isnan(hea::elastic_strain_energy(n, k.c.data(), k.v.data(), k.v.data())));
    EXPECT_TRUE(std::isnan(hea::mixture_density(n, k.c.data(), k.v.data(), k.v.data())));
  }
}

// A radius of 0, as an element without data has: S_E divides by the diameters, DH_EL by the
// volumes; the size mismatch and GAMMA stay numbers.
TEST(LiteratureFormulas, ZeroRadius) {
  const double c[] = {0.5, 0.5}, r[] = {0.0, 125.0}, b[] = {100.0, 100.0};
  EXPECT_EQ(hea::weighted_size_mismatch(2, c, r), 100.0);
  EXPECT_TRUE(std::isfinite(hea::gamma_parameter(2, c, r)));
  EXPECT_TRUE(std::isnan(hea::excess_entropy(2, c, r)));
  EXPECT_EQ(hea::elastic_strain_energy(2, c, b, r), kInf);
  const hea::ParameterResult phi = hea::phi_parameter(5.76, -1.0, 1800.0, kNan);
  EXPECT_TRUE(std::isnan(phi.value));
  EXPECT_EQ(phi.status, ParameterStatus::ok);
}

TEST(LiteratureFormulas, EntropyInGasConstants) {
  const Alloy a = alloy("CoCrFeMnNi");
  EXPECT_DOUBLE_EQ(hea::entropy_in_gas_constants(a.entropy()), std::log(5.0));
  EXPECT_EQ(hea::entropy_in_gas_constants(hea::kGasConstant), 1.0);
}

TEST(LiteratureFormulas, LambdaUndefinedWithoutSizeMismatch) {
  const hea::ParameterResult none = hea::lambda_parameter(13.38, 0.0);
  EXPECT_TRUE(std::isnan(none.value));
  EXPECT_EQ(none.status, ParameterStatus::no_size_mismatch);
  const hea::ParameterResult nan_in = hea::lambda_parameter(13.38, kNan);
  EXPECT_TRUE(std::isnan(nan_in.value));
  EXPECT_EQ(nan_in.status, ParameterStatus::ok);
  EXPECT_DOUBLE_EQ(hea::lambda_parameter(13.38, 2.0).value, 3.345);
}

// omega(100) = 0.2 and omega(200) = 1 - sqrt(1 - 150^2 / 350^2) around r_mean = 150. Dropping the
// factor 2 of the misfit gives 1.506 instead.
TEST(LiteratureFormulas, GammaOfTwoRadii) {
  const double c[] = {0.5, 0.5}, r[] = {100.0, 200.0}, reversed[] = {200.0, 100.0};
  EXPECT_EQ(rounded(hea::gamma_parameter(2, c, r), 4), 2.0727);
  EXPECT_EQ(hea::gamma_parameter(2, c, r), hea::gamma_parameter(2, c, reversed));
  // An absent component is neither the smallest nor the largest atom.
  const double c3[] = {0.5, 0.0, 0.5}, r3[] = {100.0, 300.0, 200.0};
  EXPECT_EQ(hea::gamma_parameter(3, c3, r3), hea::gamma_parameter(2, c, r));
  const double absent[] = {0.0, 0.0};
  EXPECT_TRUE(std::isnan(hea::gamma_parameter(2, absent, r)));
  EXPECT_TRUE(std::isnan(hea::gamma_parameter(0, c, r)));
}

// The moment form of the same hard-sphere model (Boublik; Mansoori et al. 1971, Eqs. 7 and 10)
// with moments zeta_k = sum c_i d_i^k scaled to zeta_3 = x, minus the one-component
// Carnahan-Starling values: an independent evaluation of S(x).
double moment_form_excess_entropy(const std::vector<double>& c, const std::vector<double>& r,
                                  double x) {
  double zeta[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < c.size(); ++i)
    for (int k = 0; k < 4; ++k) zeta[k] += c[i] * std::pow(2 * r[i], k);
  const double scale = x / zeta[3];
  const double z0 = zeta[0] * scale, z1 = zeta[1] * scale, z2 = zeta[2] * scale, m = 1 - x;
  const double free_energy =
      ((z2 * z2 * z2 / (x * x) - z0) * std::log(m) + 3 * z1 * z2 / m +
       z2 * z2 * z2 / (x * m * m)) / z0;
  const double pressure =
      1 / m + 3 * z1 * z2 / (z0 * m * m) + (3 - x) * z2 * z2 * z2 / (z0 * m * m * m);
  const double pure_free_energy = (4 * x - 3 * x * x) / (m * m);
  const double pure_pressure = (1 + x + x * x - x * x * x) / (m * m * m);
  return free_energy - pure_free_energy - std::log(pressure) + std::log(pure_pressure);
}

TEST(LiteratureFormulas, ExcessEntropyAgreesWithTheMomentForm) {
  const Alloy cantor = alloy("CoCrFeMnNi");
  const struct {
    const char* name;
    std::vector<double> c, r;
    double x;
  } cases[] = {
      {"CoCrFeMnNi bcc", cantor.c, cantor.r_guo_liu, 0.68},
      {"CoCrFeMnNi fcc", cantor.c, cantor.r_guo_liu, 0.74},
      {"radii 1:2", {0.3, 0.7}, {100.0, 200.0}, 0.5},
      {"three unequal", {0.2, 0.5, 0.3}, {124.6, 160.3, 143.2}, 0.71},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const double s = hea::excess_entropy_at_packing(static_cast<std::uint32_t>(k.c.size()),
                                                    k.c.data(), k.r.data(), k.x);
    EXPECT_LT(s, 0.0);
    EXPECT_NEAR(s, moment_form_excess_entropy(k.c, k.r, k.x), 1e-12);
  }
}

TEST(LiteratureFormulas, ExcessEntropyIgnoresAbsentComponentsAndUnits) {
  const double c[] = {0.3, 0.7}, r[] = {100.0, 200.0};
  const double c3[] = {0.3, 0.0, 0.7}, r3[] = {100.0, 50.0, 200.0};
  const double r_doubled[] = {200.0, 400.0};
  const double s = hea::excess_entropy(2, c, r);
  EXPECT_EQ(hea::excess_entropy(3, c3, r3), s);
  EXPECT_EQ(hea::excess_entropy(2, c, r_doubled), s);
  EXPECT_EQ(s, -(hea::excess_entropy_at_packing(2, c, r, 0.68) +
                 hea::excess_entropy_at_packing(2, c, r, 0.74)) / 2);
}

TEST(LiteratureFormulas, PhiUsesTheEnthalpyMagnitude) {
  const double plus = hea::phi_parameter(13.38, 3.2, 1769.0, 0.0038).value;
  EXPECT_EQ(hea::phi_parameter(13.38, -3.2, 1769.0, 0.0038).value, plus);
  EXPECT_DOUBLE_EQ(plus, (13.38 - 3200 / 1769.0) / (hea::kGasConstant * 0.0038));
  const hea::ParameterResult none = hea::phi_parameter(13.38, 3.2, 1769.0, 0.0);
  EXPECT_TRUE(std::isnan(none.value));
  EXPECT_EQ(none.status, ParameterStatus::no_excess_entropy);
}

TEST(LiteratureFormulas, ElasticStrainEnergy) {
  // (4/3) pi (100 pm)^3 N_A = 2.5225 cm3/mol.
  EXPECT_EQ(rounded(hea::sphere_molar_volume(100.0), 4), 2.5225);
  const double c[] = {0.5, 0.5}, r[] = {124.6, 160.3};
  // A component without stiffness does not pull the mean volume: V_mean is the stiff one's own.
  const double one_stiff[] = {100.0, 0.0};
  EXPECT_EQ(hea::elastic_strain_energy(2, c, one_stiff, r), 0.0);
  // Equal volumes strain nothing (up to the rounding of V_mean).
  const double same[] = {143.2, 143.2}, b[] = {170.0, 83.0};
  EXPECT_NEAR(hea::elastic_strain_energy(2, c, b, same), 0.0, 1e-25);
  const double no_stiffness[] = {0.0, 0.0};
  EXPECT_TRUE(std::isnan(hea::elastic_strain_energy(2, c, no_stiffness, r)));
}

TEST(LiteratureFormulas, MixtureDensity) {
  // FeNi, pymatgen atomic masses and molar volumes: 57.2692 g/mol over 6.84 cm3/mol.
  const double c[] = {0.5, 0.5}, mass[] = {55.845, 58.6934}, volume[] = {7.09, 6.59};
  EXPECT_EQ(rounded(hea::mixture_density(2, c, mass, volume), 4), 8.3727);
  EXPECT_TRUE(std::isnan(hea::mixture_density(0, c, mass, volume)));
}

// ---------------------------------------------------------------------------------------------
// Verdicts
// ---------------------------------------------------------------------------------------------

struct VerdictCase {
  const char* name;
  Verdict verdict;
  std::string_view text;
};

void expect_verdicts(const std::vector<VerdictCase>& cases) {
  for (const VerdictCase& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(hea::verdict_text(k.verdict), k.text);
  }
}

TEST(PhaseVerdicts, SolidSolutionRules) {
  const Alloy cantor = alloy("CoCrFeNiCu");  // dH is the double 3.2000000000000006
  ASSERT_GT(cantor.enthalpy(), 3.2);
  expect_verdicts({
      {"YZ at both bounds", hea::verdict_ss_yz2012(1.1, 6.6), "SS"},
      {"YZ Omega below", hea::verdict_ss_yz2012(1.099999, 5.0), "IM"},
      {"YZ delta above", hea::verdict_ss_yz2012(2.0, 6.600001), "IM"},
      {"YZ dH = 0", hea::verdict_ss_yz2012(kInf, 1.0), "SS"},
      {"YZ NaN", hea::verdict_ss_yz2012(kNan, 1.0), "n/a"},
      {"Guo CoCrFeNiCu at 3.20", hea::verdict_ss_guo2013(cantor.enthalpy(), 1.07), "SS"},
      {"Guo one step under -11.6", hea::verdict_ss_guo2013(-11.600000000000001, 6.6), "SS"},
      {"Guo just printed above: no region", hea::verdict_ss_guo2013(3.200001, 1.0), "n/a"},
      {"Guo positive dH, large delta", hea::verdict_ss_guo2013(8.0, 9.0), "n/a"},
      {"Guo delta above 6.6 at 3.2", hea::verdict_ss_guo2013(3.2, 6.7), "IM"},
      {"Guo printed as 3.200000", hea::verdict_ss_guo2013(3.2000004, 1.0), "SS"},
      {"Guo AlCoCrFeNi", hea::verdict_ss_guo2013(-12.32, 5.25), "IM"},
      {"Guo amorphous", hea::verdict_ss_guo2013(-13.0, 6.5), "AM"},
      {"Guo delta 6.4 is not above", hea::verdict_ss_guo2013(-13.0, 6.4), "IM"},
      {"Guo dH -12.2 is not below", hea::verdict_ss_guo2013(-12.2, 8.0), "IM"},
      {"Guo SS before AM", hea::verdict_ss_guo2013(-11.6, 6.5), "SS"},
      {"Guo NaN delta", hea::verdict_ss_guo2013(-1.0, kNan), "n/a"},
  });
}

TEST(PhaseVerdicts, ValenceElectronRules) {
  const std::int32_t cr_fe[] = {24, 26}, v_fe[] = {23, 26}, fe_ni[] = {26, 28};
  const std::int32_t nb_ta[] = {41, 73}, ti_w[] = {22, 74}, hf_al[] = {72, 13}, zr_re[] = {40, 75};
  const double half[] = {0.5, 0.5}, no_cr[] = {0.0, 1.0}, no_second[] = {1.0, 0.0};
  const double none_present[] = {0.0, 0.0};
  expect_verdicts({
      {"VEC 8 is FCC", hea::verdict_phase_vec(8.0), "FCC"},
      {"VEC one step under 8", hea::verdict_phase_vec(7.999999999999999), "FCC"},
      {"VEC 6.87 is not below", hea::verdict_phase_vec(6.87), "FCC+BCC"},
      {"VEC under 6.87", hea::verdict_phase_vec(6.869999), "BCC"},
      {"VEC NaN", hea::verdict_phase_vec(kNan), "n/a"},
      {"sigma Cr at 6.88", hea::verdict_sigma_tsai2013(2, cr_fe, half, 6.88), "sigma"},
      {"sigma V at 7.84", hea::verdict_sigma_tsai2013(2, v_fe, half, 7.84), "sigma"},
      {"sigma above the range", hea::verdict_sigma_tsai2013(2, cr_fe, half, 7.840001), "none"},
      {"sigma Cr below the range", hea::verdict_sigma_tsai2013(2, cr_fe, half, 6.879999), "none"},
      {"sigma without Cr or V: no rule", hea::verdict_sigma_tsai2013(2, fe_ni, half, 7.0), "n/a"},
      {"sigma Cr of fraction 0", hea::verdict_sigma_tsai2013(2, cr_fe, no_cr, 7.0), "n/a"},
      {"sigma NaN", hea::verdict_sigma_tsai2013(2, cr_fe, half, kNan), "n/a"},
      {"ductile under 4.5", hea::verdict_ductile_sheikh2016(2, ti_w, half, 4.499999), "ductile"},
      {"4.5 is borderline", hea::verdict_ductile_sheikh2016(2, nb_ta, half, 4.5), "borderline"},
      {"under 4.6 borderline", hea::verdict_ductile_sheikh2016(2, nb_ta, half, 4.599999),
       "borderline"},
      {"4.6 is brittle", hea::verdict_ductile_sheikh2016(2, nb_ta, half, 4.6), "brittle"},
      {"CoCrFeMnNi-like: not refractory", hea::verdict_ductile_sheikh2016(2, cr_fe, half, 8.0),
       "n/a"},
      {"with Al: not refractory", hea::verdict_ductile_sheikh2016(2, hf_al, half, 3.5), "n/a"},
      {"Re is not of groups 4-6", hea::verdict_ductile_sheikh2016(2, zr_re, half, 5.5), "n/a"},
      {"Al of fraction 0", hea::verdict_ductile_sheikh2016(2, hf_al, no_second, 4.0), "ductile"},
      {"no component present", hea::verdict_ductile_sheikh2016(2, nb_ta, none_present, 0.0),
       "n/a"},
      {"ductile NaN", hea::verdict_ductile_sheikh2016(2, nb_ta, half, kNan), "n/a"},
  });
}

TEST(PhaseVerdicts, GeometricAndEntropyRules) {
  expect_verdicts({
      {"Lambda above 0.96", hea::verdict_lambda_singh2014(0.960001), "SS"},
      {"Lambda 0.96", hea::verdict_lambda_singh2014(0.96), "SS+IM"},
      {"Lambda 0.24", hea::verdict_lambda_singh2014(0.24), "SS+IM"},
      {"Lambda under 0.24", hea::verdict_lambda_singh2014(0.239999), "IM"},
      {"Lambda undefined", hea::verdict_lambda_singh2014(kNan), "n/a"},
      {"gamma under 1.175", hea::verdict_gamma_wang2015(1.174999), "SS"},
      {"gamma 1.175", hea::verdict_gamma_wang2015(1.175), "IM"},
      {"gamma NaN", hea::verdict_gamma_wang2015(kNan), "n/a"},
      {"phi 20", hea::verdict_phi_ye2015(20.0), "SS"},
      {"phi printed as 20.000000", hea::verdict_phi_ye2015(19.9999996), "SS"},
      {"phi under 20", hea::verdict_phi_ye2015(19.999999), "IM"},
      {"phi undefined", hea::verdict_phi_ye2015(kNan), "n/a"},
      {"other texts", Verdict::bcc, "BCC"},
  });
}

// The published alloys of the rules, computed end to end from the fixture.
TEST(PhaseVerdicts, PublishedAlloys) {
  const Alloy mn = alloy("MnCoCrFeNi");
  expect_verdicts({
      {"FeCrCuNiCo phi 369", hea::verdict_phi_ye2015(phi_guo_liu(alloy("FeCrCuNiCo"))), "SS"},
      {"FeCrCuNiAl phi 11", hea::verdict_phi_ye2015(phi_guo_liu(alloy("FeCrCuNiAl"))), "IM"},
      {"MnCoCrFeNi Lambda 1.25", hea::verdict_lambda_singh2014(lambda_guo_liu(mn)), "SS"},
      {"AlCuCoCrFeNi0.5 Lambda 0.50",
       hea::verdict_lambda_singh2014(lambda_guo_liu(alloy("AlCuCoCrFeNi0.5"))), "SS+IM"},
      {"MnCoCrFeNi VEC 8.0", hea::verdict_phase_vec(mn.mean(mn.vec)), "FCC"},
      {"CoCrFeNiCu Guo 2013 at dH 3.20",
       hea::verdict_ss_guo2013(enthalpy(alloy("CoCrFeNiCu")), delta_kittel(alloy("CoCrFeNiCu"))),
       "SS"},
  });
}

}  // namespace
