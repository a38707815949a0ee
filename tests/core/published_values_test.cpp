// The bundled data against values published for well-known alloys: mixing enthalpy and entropy.
#include <gtest/gtest.h>

#include <cmath>

#include "hea/evaluator.h"
#include "hea/reference_data.h"

namespace hea {
namespace {

// dH (kJ/mol) and dS (J/(mol K)) as the high-entropy-alloy literature tabulates them, from the
// Takeuchi-Inoue pair enthalpies, to two decimals.
TEST(PublishedValues, MixingEnthalpyAndEntropy) {
  const struct {
    const char* formula;
    double enthalpy, entropy;
  } cases[] = {
      {"CoCrFeMnNi", -4.16, 13.38}, {"AlCoCrFeNi", -12.32, 13.38}, {"CoCrFeNi", -3.75, 11.53},
      {"CoCrCuFeNi", 3.20, 13.38},  {"NbMoTaW", -6.50, 11.53},     {"NbMoTaWV", -4.64, 13.38},
      {"HfNbTaTiZr", 2.72, 13.38},  {"Al0.5CoCrCuFeNi", -1.52, 14.70},
  };
  const ReferenceData data = ReferenceData::bundled();
  Evaluator evaluator(data);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    const AlloyEvaluation& alloy = evaluator.evaluate(c.formula);
    EXPECT_TRUE(alloy.unknown.empty() && alloy.repeated.empty() && !alloy.malformed());
    EXPECT_EQ(std::round(alloy.parameters.enthalpy * 100) / 100, c.enthalpy);
    EXPECT_EQ(std::round(alloy.parameters.entropy * 100) / 100, c.entropy);
  }
}

// Order does not matter with the bundled matrix: both triangles are filled.
TEST(PublishedValues, SymmetricMatrixMakesOrderIrrelevant) {
  const ReferenceData data = ReferenceData::bundled();
  Evaluator evaluator(data);
  EXPECT_EQ(evaluator.evaluate("AlNi").parameters.enthalpy, -22.0);
  EXPECT_EQ(evaluator.evaluate("NiAl").parameters.enthalpy, -22.0);
}

}  // namespace
}  // namespace hea
