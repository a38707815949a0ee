// The seven alloy design parameters. Every sum starts at 0.0 and adds its terms in component
// order, so that results are bit-identical to the plain left-to-right double arithmetic.
#include "parameters.h"

#include <cmath>
#include <limits>

#include "globals.h"

namespace {

double weighted_sum(std::uint32_t ile, const double* ulamki, const double* values) {
  double suma = 0.0;
  for (std::uint32_t i = 0; i < ile; ++i) suma += ulamki[i] * values[i];
  return suma;
}

double plain_mean(std::uint32_t ile, const double* values) {
  double suma = 0.0;
  for (std::uint32_t i = 0; i < ile; ++i) suma += values[i];
  return suma / ile;
}

bool in_matrix(std::int32_t z) { return z >= 0 && z < kMatrixSize; }

}  // namespace

double licze_VEC(std::uint32_t ile, const double* ulamki, const double* vec) {
  const double suma_ci_VECi = weighted_sum(ile, ulamki, vec);
  return suma_ci_VECi;
}

double licze_temp_m(std::uint32_t ile, const double* ulamki, const double* tm) {
  const double suma_ci_tm = weighted_sum(ile, ulamki, tm);
  return suma_ci_tm;
}

double licze_mala_delta(std::uint32_t ile, const double* ulamki, const double* promien) {
  const double sredni_promien = plain_mean(ile, promien);
  double suma_pod_pierwiastkiem = 0.0;
  for (std::uint32_t i = 0; i < ile; ++i) {
    const double odchylenie = 1 - promien[i] / sredni_promien;
    suma_pod_pierwiastkiem += ulamki[i] * (odchylenie * odchylenie);
  }
  return std::sqrt(suma_pod_pierwiastkiem) * 100;
}

double licze_delta_chi(std::uint32_t ile, const double* ulamki, const double* paulingi) {
  const double srednie_psi = plain_mean(ile, paulingi);
  double suma_pod_pierwiastkiem = 0.0;
  for (std::uint32_t i = 0; i < ile; ++i) {
    const double odchylenie = paulingi[i] - srednie_psi;
    suma_pod_pierwiastkiem += ulamki[i] * (odchylenie * odchylenie);
  }
  return std::sqrt(suma_pod_pierwiastkiem);
}

double licze_delta_s(std::uint32_t ile, const double* ulamki) {
  constexpr double R = 8.3144598;  // gas constant, J/(mol K)
  double suma = 0.0;
  for (std::uint32_t i = 0; i < ile; ++i) suma += ulamki[i] * std::log(ulamki[i]);
  return suma * -R;
}

double licze_entalpia_mix(std::uint32_t ile, const double* ulamki,
                          const std::int32_t* liczby_atomowe_w_linijce) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  double entalpia_mix_stopu = 0.0;
  for (std::uint32_t i = 0; i + 1 < ile; ++i) {
    const std::int32_t zi = liczby_atomowe_w_linijce[i];
    for (std::uint32_t j = i + 1; j < ile; ++j) {
      const std::int32_t zj = liczby_atomowe_w_linijce[j];
      const double h = in_matrix(zi) && in_matrix(zj) ? tablica_entalpi_par[zi][zj] : kNan;
      entalpia_mix_stopu += ulamki[i] * ulamki[j] * h;
    }
  }
  return entalpia_mix_stopu * 4;
}

double licze_omega(double entalpia, double entropia, double temperatura) {
  const double entalpia_abs = std::fabs(entalpia);
  return (temperatura * entropia) / (entalpia_abs * 1000);
}
