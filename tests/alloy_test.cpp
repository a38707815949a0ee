// Tests of one alloy's evaluation into its results row, and of the warnings it gives.
#include "alloy.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "elements.h"
#include "globals.h"
#include "results.h"

namespace {

// A small element table: the five Cantor-alloy metals plus a record with no data, one beyond the
// enthalpy matrix, and W.
constexpr const char* kTable =
    "Al 13 1.43 1.61 3 933.47\n"
    "Co 27 1.25 1.88 9 1768\n"
    "Cr 24 1.285 1.66 6 2180\n"
    "Fe 26 1.277 1.83 8 1811\n"
    "Ni 28 1.246 1.91 10 1728\n"
    "He 2 0 0 2 0.95\n"
    "U 92 1.56 1.38 6 1405\n"
    "W 74 1.41 2.36 6 3695\n";

class AlloyRow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::istringstream plik(kTable);
    Notes ignored;
    parse_element_records(plik, "dane_metali.txt", ignored);
    for (auto& row : tablica_entalpi_par)
      for (double& entry : row) entry = 0.0;
    const int pairs[][3] = {{13, 27, -19}, {13, 24, -10}, {13, 26, -11}, {13, 28, -22},
                            {27, 24, -4},  {27, 26, -1},  {27, 28, 0},   {24, 26, -1},
                            {24, 28, -7},  {26, 28, -2}};
    for (const auto& p : pairs)
      tablica_entalpi_par[p[0]][p[1]] = tablica_entalpi_par[p[1]][p[0]] = p[2];
  }
  void TearDown() override {
    clear_element_table();
    for (auto& row : tablica_entalpi_par)
      for (double& entry : row) entry = 0.0;
  }

  std::string row(std::string_view line, Notes& notes) {
    const LineFields fields = split_line(line);
    const Parameters p = evaluate_alloy(fields.surowa_linijka, work, {"lista.txt", 7}, notes);
    std::string out;
    append_tsv_row(out, fields, p);
    return out;
  }
  std::string row(std::string_view line) {
    Notes notes;
    return row(line, notes);
  }
  AlloyWork work;
};

TEST_F(AlloyRow, RowsOfWholeLines) {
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

TEST_F(AlloyRow, WarnsOfWhatMakesResultsDoubtful) {
  const struct {
    std::string line;
    std::vector<std::string_view> in_notes;
  } cases[] = {
      {"AlCoCrFeNi", {}},
      {"FeXxCoYy", {"lista.txt:7: wzor 'FeXxCoYy': nieznany symbol pierwiastka 'Xx', 'Yy'"}},
      {"FeNiFe", {"symbol 'Fe' wystepuje wiecej niz raz"}},
      {"Fe-Ni", {"liczba atomow '-Ni' nie jest liczba"}},
      {"FeHe", {"pierwiastek 'He' nie ma danych (promien, elektroujemnosc = 0)"}},
      {"FeU", {"pierwiastek 'U' ma liczbe atomowa 92 spoza tablicy entalpii"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Notes notes;
    row(c.line, notes);
    ASSERT_EQ(notes.items.size(), c.in_notes.size());
    for (std::size_t k = 0; k < c.in_notes.size(); ++k)
      EXPECT_NE(notes.items[k].text.find(c.in_notes[k]), std::string::npos) << notes.items[k].text;
  }
}

TEST_F(AlloyRow, RecordNotesOncePerWork) {
  Notes notes;
  row("FeHe", notes);
  row("HeNi", notes);
  EXPECT_EQ(notes.items.size(), 1u);
}

TEST_F(AlloyRow, AtomicNumberBeyondMatrixGivesNanEnthalpy) {
  const std::string got = row("FeU");
  EXPECT_NE(got.find("\tnan\tnan\t\t\t\t\r\n"), std::string::npos) << got;
  EXPECT_EQ(row("U").find("nan\tnan"), std::string::npos);  // one component: no pair at all
}

}  // namespace
