// Tests of the pair enthalpy matrix reader.
#include "enthalpy.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "globals.h"

namespace {

Notes load(const std::string& text) {
  std::istringstream entalpie(text);
  Notes notes;
  parse_enthalpy_matrix(entalpie, "enthalpy_table.txt", notes);
  return notes;
}

// n numbers 1, 2, 3, ... separated by the given white space.
std::string numbers(int n, const char* gap = " ") {
  std::string text;
  for (int k = 1; k <= n; ++k) text += std::to_string(k) + gap;
  return text;
}

class EnthalpyMatrix : public ::testing::Test {
 protected:
  void TearDown() override { load(""); }
};

TEST_F(EnthalpyMatrix, ReadsRowByRow) {
  const Notes notes = load(numbers(8281, "\r\n") + "99999 more");
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(tablica_entalpi_par[0][0], 1.0);
  EXPECT_EQ(tablica_entalpi_par[1][1], 93.0);  // the 93rd number is row 1, column 1
  EXPECT_EQ(tablica_entalpi_par[90][90], 8281.0);
}

TEST_F(EnthalpyMatrix, ShortOrDamagedFileLeavesTheRestZero) {
  const struct {
    const char* name;
    std::string text;
    double entry_92, entry_93, entry_94;  // [1][0], [1][1], [1][2]
    std::string_view in_note;
  } cases[] = {
      {"file ends", numbers(92), 92, 0, 0, "konczy sie"},
      {"decimal comma", numbers(92) + "-7,5 1 2", 92, -7, 0, "liczba 94 (wiersz 1, kolumna 2)"},
      {"letter", numbers(92) + "x 5 6", 92, 0, 0, "'x'"},
      {"too large", numbers(92) + "1e999 5", 92, 1.7976931348623157e308, 0, "poza zakresem"},
      {"empty", "", 0, 0, 0, "konczy sie"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Notes notes = load(c.text);
    EXPECT_EQ(tablica_entalpi_par[1][0], c.entry_92);
    EXPECT_EQ(tablica_entalpi_par[1][1], c.entry_93);
    EXPECT_EQ(tablica_entalpi_par[1][2], c.entry_94);
    EXPECT_EQ(tablica_entalpi_par[90][90], 0.0);
    ASSERT_EQ(notes.items.size(), 1u);
    EXPECT_NE(notes.items[0].text.find(c.in_note), std::string::npos) << notes.items[0].text;
  }
}

TEST_F(EnthalpyMatrix, SkipsByteOrderMark) {
  load("\xEF\xBB\xBF" "-22 " + numbers(8280));
  EXPECT_EQ(tablica_entalpi_par[0][0], -22.0);
  EXPECT_EQ(tablica_entalpi_par[0][1], 1.0);
}

}  // namespace
