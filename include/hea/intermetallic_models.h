// The models that ask whether intermetallic compounds win over the solid solution: the pair
// formation enthalpies of Troparevsky et al. (2015) and the k1 criterion of Senkov & Miracle
// (2016) built on them. Pure formulas over one alloy's mole fractions, in the conventions of
// hea/literature_parameters.h (sums from 0.0 in component order, NaN in gives NaN out).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "hea/enthalpy_matrix.h"
#include "hea/literature_parameters.h"

namespace hea {

// Faraday constant N_A e, C/mol (exact since the 2019 SI): J/mol over it is eV per atom.
inline constexpr double kFaraday = kAvogadro * 1.602176634e-19;

// 1 meV/atom in kJ/mol, the factor Senkov & Miracle convert H_f with (N_A e / 1e6, rounded as
// they print it).
inline constexpr double kKilojoulePerMolePerMev = 0.0964853;

// The temperature a model is taken at: a fixed one for every alloy, or each alloy's mean melting
// temperature T_m.
struct ModelTemperature {
  static constexpr double kDefaultKelvin = 1000.0;
  bool melting_point = false;  // T_m of each alloy instead of kelvin
  double kelvin = kDefaultKelvin;

  double of(double alloy_melting_point) const {
    return melting_point ? alloy_melting_point : kelvin;
  }
};

// H_f of the most stable binary compound or ordered structure of each pair of the 30 elements of
// Troparevsky et al., Phys. Rev. X 5 (2015) 011041, in meV/atom, by atomic number (the matrix
// layout of the mixing enthalpies: [Z_a][Z_b], symmetric, 0 on the diagonal).
struct FormationEnthalpies {
  EnthalpyMatrix mev_atom;
  std::array<bool, kMatrixSize> covered{};  // by atomic number: one of the 30

  bool covers(std::int32_t z) const {
    return EnthalpyMatrix::in_matrix(z) && covered[static_cast<std::size_t>(z)];
  }
};

// The bundled matrix (data/troparevsky_2015_hf.tsv).
FormationEnthalpies bundled_formation_enthalpies();

// The most negative and the most positive H_f over the pairs of distinct components with
// non-zero fractions, meV/atom. NaN for both when a present component is not one of the 30 (or
// a fraction is NaN), or when fewer than two components are present (no pair).
struct PairRange {
  double min;
  double max;
};
PairRange formation_enthalpy_range(std::uint32_t n, const std::int32_t* atomic_numbers,
                                   const double* c, const FormationEnthalpies& hf);

// Whether every present component is one of the 30 (no NaN fraction either).
bool formation_enthalpies_cover(std::uint32_t n, const std::int32_t* atomic_numbers,
                                const double* c, const FormationEnthalpies& hf);

// HF_BOUND = -T dS_mix per atom in meV: -(temperature * mixing_entropy) / kFaraday * 1000, with
// mixing_entropy in J/(mol K) and the temperature in K. Five equimolar components at 1000 K:
// -138.7 (k_B T ln 5).
double entropy_bound(double mixing_entropy, double temperature);

// SS_TROPAREVSKY2015: SS when bound <= HF_MIN and HF_MAX <= kTroparevskyUpperBound (37 meV/atom,
// above which the paper expects segregation), else IM; not_available when an input is NaN.
Verdict verdict_ss_troparevsky2015(PairRange range, double bound);

// DH_IM = 4 sum_{i<j} c_i c_j H_f,ij * kKilojoulePerMolePerMev, kJ/mol (Senkov & Miracle,
// J. Alloys Compd. 658 (2016) 603, Eq. 4), the mixing enthalpy's sum on the H_f matrix. NaN when a
// present component is not one of the 30.
double intermetallic_enthalpy(std::uint32_t n, const std::int32_t* atomic_numbers, const double* c,
                              const FormationEnthalpies& hf);

// K1 = DH_IM / dH_mix (both kJ/mol).
double k1_ratio(double intermetallic_enthalpy, double mixing_enthalpy);

// K1CR = 1 - (T * mixing_entropy / 1000) * (1 - k2) / mixing_enthalpy, k2 = 0.6 (the share of
// the solid solution's entropy an intermetallic keeps), mixing_entropy in J/(mol K), T in K,
// mixing_enthalpy in kJ/mol. Senkov & Miracle 2016, Eq. 9.
inline constexpr double kSenkovK2 = threshold(Limit::senkov2016_k2);
double k1_critical(double temperature, double mixing_entropy, double mixing_enthalpy);

// SS_SENKOV2016: intermetallics win when DH_IM - k2 T dS < dH_mix - T dS, which for
// dH_mix < 0 (every alloy of the paper) reads K1 > K1CR. Dividing by dH_mix > 0 turns the
// inequality, so there IM when K1 < K1CR; else SS. not_available when an input is NaN or
// dH_mix is 0 (K1 undefined).
Verdict verdict_ss_senkov2016(double k1, double k1cr, double mixing_enthalpy);

}  // namespace hea
