// The vector kernel of a run of grid compositions, four per instruction: compiled for AVX2 in a
// unit of its own and chosen at run time, so that the program still runs on any x86-64.
#pragma once

#include <cstdint>

#include "core/grid_evaluation.h"

namespace hea::detail {

// kBlockLanes compositions of one set: lane l has count[j] in every slot j before the last two,
// a + l in the second-to-last and rest - a - l in the last.
struct GridBlock {
  std::uint32_t size = 0;
  const std::uint32_t* count = nullptr;
  std::uint32_t a = 0;
  std::uint32_t rest = 0;
  const double* count_fraction = nullptr;  // the tables' fraction of each count
  const double* count_entropy = nullptr;   // and its c ln c
  const ElementSetTerms* set = nullptr;
  // Where the parameters go as columns (vec .. omega, a lane each) when out is null.
  double (*columns)[GridEvaluator::kBlockLanes] = nullptr;
};

// Whether this build has the AVX2 kernel and the processor and system run it.
bool avx2_block_kernel_available();

// The block's parameters into out[lane] (or, out null, into block.columns), and its fractions
// into fractions[lane] unless fractions is null, each with the bits of GridEvaluator::evaluate.
// Only when avx2_block_kernel_available().
void evaluate_block_avx2(const GridBlock& block, Parameters* out,
                         double (*fractions)[kGridMaxElements]);

}  // namespace hea::detail
