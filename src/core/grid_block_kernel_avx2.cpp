// The AVX2 kernel of a run of grid compositions: the one kernel of the seven sums on four lanes,
// each lane one composition. Built with -mavx2 (never -mfma: a fused multiply-add would change
// bits); only what is private to this unit is instantiated here, so that no code for AVX2 can
// stand in for a baseline one of another unit.
#include <immintrin.h>

#include "grid_block_kernel.h"

namespace hea {
namespace {

typedef double Lanes4 __attribute__((vector_size(32)));

}  // namespace

// vsqrtpd and the cleared sign bit round each lane as std::sqrt and std::fabs do.
template <>
struct LaneMath<Lanes4> {
  static Lanes4 sqrt(Lanes4 x) { return (Lanes4)_mm256_sqrt_pd((__m256d)x); }
  static Lanes4 abs(Lanes4 x) {
    return (Lanes4)_mm256_andnot_pd(_mm256_set1_pd(-0.0), (__m256d)x);
  }
};

namespace {

Lanes4 broadcast(double x) { return Lanes4{x, x, x, x}; }

// The kernel's terms of a block: every slot but the last two the same in all lanes, the last two
// from the tables at the lanes' counts.
template <std::uint32_t Size>
struct BlockTerms {
  const detail::GridBlock& b;
  std::uint32_t n;
  Lanes4 last_fractions[2];
  Lanes4 last_entropy[2];

  BlockTerms(const detail::GridBlock& block) : b(block), n(Size > 0 ? Size : block.size) {
    const std::uint32_t up = b.a, down = b.rest - b.a - 3;  // counts up in a, down in b
    last_fractions[0] = (Lanes4)_mm256_loadu_pd(b.count_fraction + up);
    last_entropy[0] = (Lanes4)_mm256_loadu_pd(b.count_entropy + up);
    last_fractions[1] = (Lanes4)_mm256_permute4x64_pd(_mm256_loadu_pd(b.count_fraction + down), 0x1B);
    last_entropy[1] = (Lanes4)_mm256_permute4x64_pd(_mm256_loadu_pd(b.count_entropy + down), 0x1B);
  }
  Lanes4 fraction(std::uint32_t j) const {
    return j + 2 < n ? broadcast(b.count_fraction[b.count[j]]) : last_fractions[j + 2 - n];
  }
  Lanes4 entropy_term(std::uint32_t j) const {
    return j + 2 < n ? broadcast(b.count_entropy[b.count[j]]) : last_entropy[j + 2 - n];
  }
  Lanes4 vec(std::uint32_t j) const { return broadcast(b.set->vec[j]); }
  Lanes4 melting_point(std::uint32_t j) const { return broadcast(b.set->melting_point[j]); }
  Lanes4 size_term(std::uint32_t j) const { return broadcast(b.set->size_term[j]); }
  Lanes4 chi_term(std::uint32_t j) const { return broadcast(b.set->chi_term[j]); }
  Lanes4 pair(std::uint32_t, std::uint32_t, std::uint32_t k) const {
    return broadcast(b.set->pair[k]);
  }
};

template <std::uint32_t Size>
void evaluate(const detail::GridBlock& block, Parameters* out,
              double (*fractions)[kGridMaxElements]) {
  const BlockTerms<Size> terms(block);
  const BasicParameters<Lanes4> p =
      finish_parameters(parameter_sums<Size, Lanes4>(terms.n, terms));
  if (out == nullptr) {
    double (*columns)[GridEvaluator::kBlockLanes] = block.columns;
    for (const Lanes4* v : {&p.vec, &p.delta, &p.chi, &p.entropy, &p.melting_point, &p.enthalpy, &p.omega})
      _mm256_storeu_pd(*columns++, (__m256d)*v);
    return;
  }
  for (std::uint32_t lane = 0; lane < GridEvaluator::kBlockLanes; ++lane) {
    out[lane] = {p.vec[lane],           p.delta[lane],    p.chi[lane], p.entropy[lane],
                 p.melting_point[lane], p.enthalpy[lane], p.omega[lane]};
    if (fractions == nullptr) continue;
    for (std::uint32_t j = 0; j + 2 < terms.n; ++j)
      fractions[lane][j] = block.count_fraction[block.count[j]];
    fractions[lane][terms.n - 2] = terms.last_fractions[0][lane];
    fractions[lane][terms.n - 1] = terms.last_fractions[1][lane];
  }
}

}  // namespace

void detail::evaluate_block_avx2(const GridBlock& block, Parameters* out,
                                 double (*fractions)[kGridMaxElements]) {
  switch (block.size) {
    case 2: return evaluate<2>(block, out, fractions);
    case 3: return evaluate<3>(block, out, fractions);
    case 4: return evaluate<4>(block, out, fractions);
    case 5: return evaluate<5>(block, out, fractions);
    case 6: return evaluate<6>(block, out, fractions);
    case 7: return evaluate<7>(block, out, fractions);
    case 8: return evaluate<8>(block, out, fractions);
    case 9: return evaluate<9>(block, out, fractions);
    case 10: return evaluate<10>(block, out, fractions);
    default: return evaluate<0>(block, out, fractions);
  }
}

}  // namespace hea
