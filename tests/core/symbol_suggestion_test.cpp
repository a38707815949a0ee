// Tests of the symbols suggested for an unknown one, with the bundled element table.
#include "hea/symbol_suggestion.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "hea/reference_data.h"

namespace hea {
namespace {

TEST(SymbolSuggestion, CaseThenOneSlip) {
  const ReferenceData data = ReferenceData::bundled();
  using Names = std::vector<std::string_view>;
  const struct {
    std::string_view text;
    Names expected;
  } cases[] = {
      {"fe", {"Fe"}},           {"FE", {"Fe"}},        {"Xx", {"Xe"}},   {"Nii", {"Ni"}},
      {"Ir", {}},               // a symbol of the table: nothing to suggest
      {"Qq", {}},               // nothing near
      {"Cx", {}},               // too many near (C, Ca, Cd, Ce, ...): no guess
      {"Zrr", {"Zr"}},          {"Ft", {}},
      {"Hg", {}},               {"Tii", {"Ti"}},       {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(close_symbols(data.elements, c.text), c.expected);
  }
}

TEST(SymbolSuggestion, NeighboursSwapped) {
  std::vector<ElementRecord> records = {{"Nb", {}}, {"Mo", {}}};
  const ElementTable table(records);
  EXPECT_EQ(close_symbols(table, "Bn"), std::vector<std::string_view>{"Nb"});
  EXPECT_EQ(close_symbols(table, "Om"), std::vector<std::string_view>{"Mo"});
  EXPECT_EQ(close_symbols(table, "M"), std::vector<std::string_view>{"Mo"});
}

}  // namespace
}  // namespace hea
