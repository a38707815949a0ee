// One alloy formula to its seven parameters.
#include "hea/evaluator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hea {
namespace {

Parameters all_nan() {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  return {kNan, kNan, kNan, kNan, kNan, kNan, kNan};
}

}  // namespace

void NameList::add(std::string_view name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

Evaluator::Evaluator(const ReferenceData& data, RadiusSet radii)
    : data_(data), seen_in_alloy_(static_cast<std::size_t>(data.elements.size()), 0) {
  result_.radii = radii;
}

void Evaluator::look_up_components() {
  AlloyEvaluation& r = result_;
  const std::size_t n = r.components.symbols.size();
  r.records.assign(n, -1);
  r.properties.assign(n, ElementProperties{});
  ++alloy_count_;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view sym = r.components.symbols[i];
    const int k = data_.elements.find(sym);
    if (k < 0) {
      r.unknown.add(sym);
      continue;
    }
    std::uint64_t& seen = seen_in_alloy_[static_cast<std::size_t>(k)];
    if (seen == alloy_count_) r.repeated.add(sym);
    seen = alloy_count_;
    r.records[i] = k;
    r.properties[i] = data_.elements[k].properties;
    if (r.radii != RadiusSet::bundled) {
      const double radius = data_.radius(k, r.radii);
      r.properties[i].radius = std::isnan(radius) ? 0.0 : radius;
    }
  }
}

const AlloyEvaluation& Evaluator::evaluate(std::string_view formula) {
  AlloyEvaluation& r = result_;
  r.unknown.clear();
  r.repeated.clear();
  r.records.clear();
  normalise_formula(formula, r.normalised);
  if (!split_components(r.normalised, r.components)) {
    r.parameters = all_nan();
    return r;
  }
  look_up_components();
  const auto n = static_cast<std::uint32_t>(r.components.symbols.size());
  r.parameters = compute_parameters(n, r.components.fractions.data(), r.properties.data(),
                                    data_.enthalpy);
  return r;
}

}  // namespace hea
