// Tests of the seven parameter formulas against worked values, printed as the results show them.
#include "hea/parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hea/number_text.h"

namespace hea {
namespace {

std::string text(double x) {
  std::string out;
  append_fixed6(out, x);
  return out;
}

using Component = ElementProperties;  // Z, radius, electronegativity, VEC, Tm

struct Alloy {
  std::vector<double> fractions;
  std::vector<Component> parts;
};

class Formulas : public ::testing::Test {
 protected:
  void SetUp() override {
    matrix.at(26, 24) = -10;
    matrix.at(26, 28) = -2;
    matrix.at(24, 28) = -7;
  }
  // The seven numbers as text, in column order.
  std::vector<std::string> evaluate(const Alloy& a) const {
    const auto n = static_cast<std::uint32_t>(a.parts.size());
    const Parameters p = compute_parameters(n, a.fractions.data(), a.parts.data(), matrix);
    return {text(p.vec),           text(p.delta),    text(p.chi),  text(p.entropy),
            text(p.melting_point), text(p.enthalpy), text(p.omega)};
  }
  EnthalpyMatrix matrix;
  const Component P{26, 1.25, 1.8, 8, 1800}, Q{24, 1.40, 1.6, 6, 2100}, W{28, 1.30, 1.9, 10, 1700};
};

TEST_F(Formulas, WorkedAlloys) {
  using Row = std::vector<std::string>;
  const struct {
    const char* name;
    Alloy alloy;
    Row expected;
  } cases[] = {
      {"PQ equal", {{0.5, 0.5}, {P, Q}},
       {"7.000000", "5.660377", "0.100000", "5.763144", "1950.000000", "-10.000000", "1.123813"}},
      // plain mean radius 1.325 whatever the fractions: delta stays 5.660377
      {"P1Q3", {{0.25, 0.75}, {P, Q}},
       {"6.500000", "5.660377", "0.100000", "4.675513", "2025.000000", "-7.500000", "1.262388"}},
      {"P2QW", {{0.5, 0.25, 0.25}, {P, Q, W}},
       {"8.000000", "4.820110", "0.109291", "8.644717", "1850.000000", "-7.750000", "2.063577"}},
      // [24][26] is empty: the matrix is read as stored
      {"QP", {{0.5, 0.5}, {Q, P}},
       {"7.000000", "5.660377", "0.100000", "5.763144", "1950.000000", "0.000000", "inf"}},
      {"P alone", {{1.0}, {P}},
       {"8.000000", "0.000000", "0.000000", "-0.000000", "1800.000000", "0.000000", "nan"}},
      {"no components", {{}, {}},
       {"0.000000", "0.000000", "0.000000", "-0.000000", "0.000000", "0.000000", "nan"}},
      // an unknown symbol: zeros, pairs through row 0
      {"P and nothing", {{0.5, 0.5}, {P, {0, 0, 0, 0, 0}}},
       {"4.000000", "100.000000", "0.900000", "5.763144", "900.000000", "0.000000", "inf"}},
      {"all unknown", {{0.5, 0.5}, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
       {"0.000000", "nan", "0.000000", "5.763144", "0.000000", "0.000000", "nan"}},
      {"zero fraction", {{0.0, 1.0}, {P, Q}},
       {"6.000000", "5.660377", "0.100000", "nan", "2100.000000", "0.000000", "nan"}},
      {"Z beyond the matrix", {{0.5, 0.5}, {P, {92, 1.38, 1.38, 6, 1405}}},
       {"7.000000", "4.942966", "0.210000", "5.763144", "1602.500000", "nan", "nan"}},
      {"negative Z", {{0.5, 0.5}, {{-1, 1.25, 1.8, 8, 1800}, Q}},
       {"7.000000", "5.660377", "0.100000", "5.763144", "1950.000000", "nan", "nan"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(evaluate(c.alloy), c.expected);
  }
}

TEST_F(Formulas, EntropyOfEquiatomicAlloys) {
  const std::vector<double> five(5, 0.2);
  EXPECT_EQ(text(mixing_entropy(5, five.data())), "13.381607");  // R ln 5
}

}  // namespace
}  // namespace hea
