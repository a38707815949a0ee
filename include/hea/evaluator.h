// One alloy formula to its seven parameters: rewrite, split, lookup, formulas.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hea/formula.h"
#include "hea/parameters.h"
#include "hea/reference_data.h"

namespace hea {

// Distinct names in the order first met.
struct NameList {
  std::vector<std::string_view> names;
  void add(std::string_view name);
  bool empty() const { return names.empty(); }
  void clear() { names.clear(); }
};

// Everything the evaluation of one formula found. The views point into the evaluator's buffers
// (and into the formula text for symbols): valid until its next evaluation.
struct AlloyEvaluation {
  Parameters parameters{};
  std::string normalised;          // the rewritten formula, as the console shows it
  Components components;           // symbols, counts, fractions; fault when malformed
  std::vector<int> records;        // per component: the element record, -1 when unknown
  std::vector<ElementProperties> properties;  // per component; zeros when unknown
  NameList unknown;                // symbols that match no record
  NameList repeated;               // symbols whose record occurs more than once
  RadiusSet radii = RadiusSet::bundled;  // where properties[i].radius comes from

  bool malformed() const { return components.fault != FormulaFault::none; }
};

// Evaluates formulas against one ReferenceData. One evaluator per thread: it owns the working
// memory, reused from alloy to alloy so that the hot loop allocates nothing once it has seen its
// largest alloy. Any number of evaluators may share one ReferenceData.
class Evaluator {
 public:
  // radii: the radius set of every radius-based number; an element the set has no radius for
  // takes part with a radius of 0, as an element without data does.
  explicit Evaluator(const ReferenceData& data, RadiusSet radii = RadiusSet::bundled);

  // Normalises the formula, splits it into components, looks them up and computes the seven
  // parameters. A malformed formula gives seven NaN.
  const AlloyEvaluation& evaluate(std::string_view formula);

  const ReferenceData& data() const { return data_; }

 private:
  void look_up_components();

  const ReferenceData& data_;
  AlloyEvaluation result_;
  std::vector<std::uint64_t> seen_in_alloy_;  // per record: the alloy that last used it
  std::uint64_t alloy_count_ = 0;
};

}  // namespace hea
