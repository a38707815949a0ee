// The bundled data against values published for well-known alloys: mixing enthalpy and entropy.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "alloy.h"
#include "elements.h"
#include "embedded_data.h"
#include "enthalpy.h"
#include "globals.h"

namespace {

class PublishedValues : public ::testing::Test {
 protected:
  void SetUp() override {
    Notes notes;
    std::istringstream elements{std::string(bundled_element_file())};
    parse_element_records(elements, "dane_metali.txt", notes);
    std::istringstream enthalpy{std::string(bundled_enthalpy_file())};
    parse_enthalpy_matrix(enthalpy, "enthalpy_table.txt", notes);
    ASSERT_TRUE(notes.empty());
  }
  void TearDown() override {
    clear_element_table();
    std::istringstream nothing;
    Notes notes;
    parse_enthalpy_matrix(nothing, "", notes);
  }
};

// dH (kJ/mol) and dS (J/(mol K)) as the high-entropy-alloy literature tabulates them, from the
// Takeuchi-Inoue pair enthalpies, to two decimals.
TEST_F(PublishedValues, MixingEnthalpyAndEntropy) {
  const struct {
    const char* formula;
    double enthalpy, entropy;
  } cases[] = {
      {"CoCrFeMnNi", -4.16, 13.38}, {"AlCoCrFeNi", -12.32, 13.38}, {"CoCrFeNi", -3.75, 11.53},
      {"CoCrCuFeNi", 3.20, 13.38},  {"NbMoTaW", -6.50, 11.53},     {"NbMoTaWV", -4.64, 13.38},
      {"HfNbTaTiZr", 2.72, 13.38},  {"Al0.5CoCrCuFeNi", -1.52, 14.70},
  };
  AlloyWork work;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    Notes notes;
    const Parameters p = evaluate_alloy(c.formula, work, {"lista", 1}, notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(std::round(p.entalpia * 100) / 100, c.enthalpy);
    EXPECT_EQ(std::round(p.entropia * 100) / 100, c.entropy);
  }
}

// Order does not matter with the bundled matrix: both triangles are filled.
TEST_F(PublishedValues, SymmetricMatrixMakesOrderIrrelevant) {
  AlloyWork work;
  Notes notes;
  const double forward = evaluate_alloy("AlNi", work, {"lista", 1}, notes).entalpia;
  const double backward = evaluate_alloy("NiAl", work, {"lista", 2}, notes).entalpia;
  EXPECT_EQ(forward, -22.0);
  EXPECT_EQ(backward, -22.0);
}

}  // namespace
