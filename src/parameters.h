// The seven alloy design parameters, each a sum over the components in formula order.
#pragma once

#include <cstdint>

// Valence electron concentration: sum of c_i * VEC_i, electrons per atom.
double licze_VEC(std::uint32_t ile, const double* ulamki, const double* vec);

// Atomic size mismatch in percent: 100 * sqrt(sum c_i * (1 - r_i / r_mean)^2), where r_mean is
// the plain (unweighted) mean of the n radii.
double licze_mala_delta(std::uint32_t ile, const double* ulamki, const double* promien);

// Electronegativity difference: sqrt(sum c_i * (chi_i - chi_mean)^2), chi_mean the plain mean.
double licze_delta_chi(std::uint32_t ile, const double* ulamki, const double* paulingi);

// Ideal mixing entropy: -R * sum c_i ln c_i, J/(mol K), R = 8.3144598 J/(mol K).
double licze_delta_s(std::uint32_t ile, const double* ulamki);

// Mean melting temperature: sum c_i * Tm_i, K.
double licze_temp_m(std::uint32_t ile, const double* ulamki, const double* tm);

// Mixing enthalpy: 4 * sum over pairs i < j of c_i * c_j * H[Z_i][Z_j], kJ/mol, H read from
// tablica_entalpi_par as [earlier component][later component]. A pair with an atomic number
// outside the matrix contributes not-a-number.
double licze_entalpia_mix(std::uint32_t ile, const double* ulamki,
                          const std::int32_t* liczby_atomowe_w_linijce);

// Omega = Tm * dS / (|dH| * 1000): the entropy term over the enthalpy term, dH turned into J/mol.
double licze_omega(double entalpia, double entropia, double temperatura);
