// Tests of the element table reader and the lookup by symbol.
#include "elements.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "globals.h"

namespace {

// Records "S<k> <k> <k/10> 1.5 <k> <1000+k>" for k = first .. last.
std::string records(int first, int last) {
  std::string text;
  for (int k = first; k <= last; ++k)
    text += "S" + std::to_string(k) + " " + std::to_string(k) + " " + std::to_string(k / 10.0) +
            " 1.5 " + std::to_string(k) + " " + std::to_string(1000 + k) + "\n";
  return text;
}

Notes load(const std::string& text) {
  std::istringstream plik(text);
  Notes notes;
  parse_element_records(plik, "dane_metali.txt", notes);
  return notes;
}

class ElementTable : public ::testing::Test {
 protected:
  void TearDown() override { clear_element_table(); }
};

TEST_F(ElementTable, ReadsNinetyThreeRecords) {
  const Notes notes = load(records(0, 92) + "ignored 1 2 3 4 5\n");
  EXPECT_TRUE(notes.empty());
  ASSERT_EQ(symbol.size(), 93u);
  for (auto size : {liczba_atomowa.size(), promien.size(), pauling.size(), vec.size(),
                    temperatura_m.size()})
    EXPECT_EQ(size, 93u);
  EXPECT_EQ(symbol[92], "S92");
  EXPECT_EQ(temperatura_m[40], 1040.0);
  EXPECT_EQ(promien[7], 0.7);
}

TEST_F(ElementTable, LooksUpExactSymbolsAmongFirst92) {
  load("Fe 26 1.1 1.8 8 1811\n" + records(1, 90) + "Fe 99 2.2 1.9 8 1812\nNp 93 1 1 7 917\n");
  const struct {
    std::string_view sym;
    int record;
  } cases[] = {
      {"Fe", 91},   // two records: the later wins
      {"fe", -1},   // case counts
      {"Np", -1},   // the 93rd record is never searched
      {"S10", 10},  // symbols longer than two bytes
      {"S1", 1},
      {"S", -1},
      {"Fe ", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sym);
    EXPECT_EQ(find_element(c.sym), c.record);
  }
  EXPECT_EQ(liczba_atomowa[91], 99);
}

TEST_F(ElementTable, ShortFileRepeatsLastRecord) {
  const Notes notes = load(records(0, 89));
  ASSERT_EQ(symbol.size(), 93u);
  for (int k = 90; k < 93; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(symbol[k], "S89");
    EXPECT_EQ(liczba_atomowa[k], 89);
    EXPECT_EQ(temperatura_m[k], 1089.0);
  }
  ASSERT_EQ(notes.items.size(), 1u);
  EXPECT_NE(notes.items[0].text.find("rekord 91"), std::string::npos) << notes.items[0].text;
  EXPECT_NE(notes.items[0].text.find("konczy sie"), std::string::npos);
}

TEST_F(ElementTable, DamagedWordsStopTheReading) {
  const struct {
    const char* name;
    std::string text;
    double radius, pauling;
    std::int32_t z;
    std::string_view in_note;
  } cases[] = {
      // "1,25": the radius reads 1, the electronegativity meets ',' and stores 0
      {"decimal comma", "Fe 26 1,25 1.83 8 1811\n" + records(1, 92), 1.0, 0.0, 26, "',25'"},
      {"letter", "Fe 26 1.25 x 8 1811\n" + records(1, 92), 1.25, 0.0, 26, "'x'"},
      {"huge atomic number", "Fe 99999999999 1.25 1.8 8 1811\n", 0.0, 0.0, 2147483647,
       "poza zakresem"},
      {"exponent without digits", "Fe 26 1e 1.8 8 1811\n", 0.0, 0.0, 26, "'1e'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Notes notes = load(c.text);
    ASSERT_EQ(symbol.size(), 93u);
    EXPECT_EQ(promien[92], c.radius);
    EXPECT_EQ(pauling[92], c.pauling);
    EXPECT_EQ(liczba_atomowa[92], c.z);
    EXPECT_EQ(symbol[92], "Fe");
    ASSERT_EQ(notes.items.size(), 1u);
    EXPECT_NE(notes.items[0].text.find(c.in_note), std::string::npos) << notes.items[0].text;
    EXPECT_NE(notes.items[0].text.find("rekord 1"), std::string::npos);
  }
}

TEST_F(ElementTable, EmptyFileGivesZeroRecords) {
  load("");
  ASSERT_EQ(symbol.size(), 93u);
  EXPECT_EQ(symbol[0], "");
  EXPECT_EQ(liczba_atomowa[0], 0);
  EXPECT_EQ(temperatura_m[92], 0.0);
  EXPECT_EQ(find_element("Fe"), -1);
}

TEST_F(ElementTable, SkipsByteOrderMarkAndAnyWhiteSpace) {
  load("\xEF\xBB\xBF" "Fe\t26\r\n1.25 1.8\n\n8 1811 Ni 28 1.246 1.91 10 1728");
  EXPECT_EQ(find_element("Fe"), 0);
  EXPECT_EQ(find_element("Ni"), 91);  // the short file repeats Ni to the end: the last match wins
  EXPECT_EQ(temperatura_m[1], 1728.0);
}

TEST_F(ElementTable, MissingTableFindsNothing) {
  clear_element_table();
  EXPECT_EQ(find_element("Fe"), -1);
  EXPECT_EQ(find_element("S10"), -1);
}

TEST_F(ElementTable, NamesMissingProperties) {
  load("He 2 0 0 2 0.95\nO 8 0 3.44 6 0\n");
  EXPECT_EQ(missing_properties(0), "promien, elektroujemnosc");
  EXPECT_EQ(missing_properties(1), "promien, temperatura topnienia");
}

}  // namespace
