// Tests of one alloy's evaluation: its results row and what it found about the formula.
#include "hea/evaluator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "cantor_fixture.h"
#include "hea/alloy_line.h"
#include "hea/output_format.h"

namespace hea {
namespace {

class Evaluation : public ::testing::Test {
 protected:
  std::string row(std::string_view line) {
    const LineFields fields = split_line(line);
    const AlloyEvaluation& alloy = evaluator.evaluate(fields.formula);
    std::string out;
    TableWriter(OutputFormat::wyniki, default_columns())
        .append_row(out, make_row(fields, alloy.parameters));
    return out;
  }
  const ReferenceData data = cantor_fixture::data();
  Evaluator evaluator{data};
};

TEST_F(Evaluation, RowsOfWholeLines) {
  const struct {
    std::string line, expected;
  } cases[] = {
      {"AlCoCrFeNi AC BCC Ref1",
       "AlCoCrFeNi\t7.200000\t5.231506\t0.120565\t13.381607\t1684.094000\t-12.320000\t1.829211\t"
       "AC\tBCC\tRef1\t\r\n"},
      // another order, counts written out, any white space: the row keeps the formula as written
      {"  Ni1Fe1Cr1Co1Al1\tHOM  FCC Ref2 extra",
       "Ni1Fe1Cr1Co1Al1\t7.200000\t5.231506\t0.120565\t13.381607\t1684.094000\t-12.320000\t"
       "1.829211\tHOM\tFCC\tRef2\t\r\n"},
      {"", "\t0.000000\t0.000000\t0.000000\t-0.000000\t0.000000\t0.000000\tnan\t\t\t\t\r\n"},
      {"W1", "W1\t6.000000\t0.000000\t0.000000\t-0.000000\t3695.000000\t0.000000\tnan\t\t\t\t\r\n"},
      {"2Fe AC", "2Fe\tnan\tnan\tnan\tnan\tnan\tnan\tnan\tAC\t\t\t\r\n"},
      {"AlCoCrFeNi_2", "AlCoCrFeNi_2\tnan\tnan\tnan\tnan\tnan\tnan\tnan\t\t\t\t\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(row(c.line), c.expected);
  }
}

TEST_F(Evaluation, FindsUnknownAndRepeatedSymbols) {
  const struct {
    std::string formula;
    std::vector<std::string_view> unknown, repeated;
    std::vector<int> records;
  } cases[] = {
      {"AlCoCrFeNi", {}, {}, {0, 1, 2, 3, 4}},
      {"FeXxCoYyXx", {"Xx", "Yy"}, {}, {3, -1, 1, -1, -1}},
      {"FeNiFeFe", {}, {"Fe"}, {3, 4, 3, 3}},
      {"fe", {"fe"}, {}, {-1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    const AlloyEvaluation& alloy = evaluator.evaluate(c.formula);
    EXPECT_FALSE(alloy.malformed());
    EXPECT_EQ(alloy.unknown.names, c.unknown);
    EXPECT_EQ(alloy.repeated.names, c.repeated);
    EXPECT_EQ(alloy.records, c.records);
  }
}

TEST_F(Evaluation, MalformedFormulaGivesNanAndItsFault) {
  const AlloyEvaluation& alloy = evaluator.evaluate("Fe-Ni");
  EXPECT_TRUE(alloy.malformed());
  EXPECT_EQ(alloy.components.fault, FormulaFault::count_not_a_number);
  EXPECT_EQ(alloy.components.bad_word, "-Ni");
  EXPECT_EQ(alloy.normalised, "Fe -Ni 1");
  EXPECT_TRUE(std::isnan(alloy.parameters.vec) && std::isnan(alloy.parameters.omega));
  EXPECT_TRUE(alloy.records.empty());
}

TEST_F(Evaluation, AtomicNumberBeyondMatrixGivesNanEnthalpy) {
  const std::string got = row("FeU");
  EXPECT_NE(got.find("\tnan\tnan\t\t\t\t\r\n"), std::string::npos) << got;
  EXPECT_EQ(row("U").find("nan\tnan"), std::string::npos);  // one component: no pair at all
}

// The numeric entry point and the formula path give the same bits.
TEST_F(Evaluation, SameBitsAsTheNumericEntryPoint) {
  const AlloyEvaluation& alloy = evaluator.evaluate("Al0.3Co1Cr1.7Fe1Ni2.25");
  const double counts[] = {0.3, 1, 1.7, 1, 2.25};
  double sum = 0.0;
  for (double count : counts) sum += count;
  double fractions[5];
  for (int i = 0; i < 5; ++i) fractions[i] = counts[i] / sum;
  const ElementProperties e[] = {data.elements[0].properties, data.elements[1].properties,
                                 data.elements[2].properties, data.elements[3].properties,
                                 data.elements[4].properties};
  const Parameters direct = compute_parameters(5, fractions, e, data.enthalpy);
  const RowNumbers a = row_numbers(alloy.parameters), b = row_numbers(direct);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(std::bit_cast<std::uint64_t>(a[k]), std::bit_cast<std::uint64_t>(b[k]));
}

}  // namespace
}  // namespace hea
