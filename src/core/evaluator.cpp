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

Evaluator::Evaluator(const ReferenceData& data, EvaluatorOptions options)
    : data_(data), options_(options),
      seen_in_alloy_(static_cast<std::size_t>(data.elements.size()), 0) {
  result_.radii = options.radii;
  extended_options_.groups = options.groups;
  extended_options_.basis = options.basis;
  extended_options_.atomic_mass = [&data](std::string_view symbol) {
    const int k = data.elements.find(symbol);
    return k < 0 ? ElementExtra::kNone : data.extras[static_cast<std::size_t>(k)].atomic_mass;
  };
}

// The extended reader's components as the evaluation's: symbols (views into the reader's
// result), amounts and fractions; false, with the fault set, when it refused the formula.
bool Evaluator::read_extended(std::string_view formula) {
  AlloyEvaluation& r = result_;
  r.components.clear();
  r.extended = &extended_;
  r.syntax_error = extended_reader_.read(formula, extended_options_, extended_);
  if (r.syntax_error) {
    r.components.fault = FormulaFault::extended_syntax;
    r.normalised.assign(formula);
    return false;
  }
  for (const ExtendedComponent& c : extended_.components) {
    r.components.symbols.push_back(c.symbol.text());
    r.components.counts.push_back(c.amount);
    r.components.fractions.push_back(c.fraction);
  }
  r.normalised = extended_.composition;
  return true;
}

void Evaluator::compute() {
  AlloyEvaluation& r = result_;
  const auto n = static_cast<std::uint32_t>(r.components.symbols.size());
  r.parameters = compute_parameters(n, r.components.fractions.data(), r.properties.data(),
                                    data_.enthalpy);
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
  r.extended = nullptr;
  bool read = false;
  if (options_.extended_syntax) {
    read = read_extended(formula);
  } else {
    normalise_formula(formula, r.normalised);
    read = split_components(r.normalised, r.components);
  }
  if (!read) {
    r.parameters = all_nan();
    return r;
  }
  look_up_components();
  compute();
  return r;
}

}  // namespace hea
