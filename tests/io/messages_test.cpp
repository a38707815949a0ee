// Tests of the texts about doubtful input: data file issues and the warnings of one alloy.
#include "hea/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "cantor_fixture.h"

namespace hea {
namespace {

class AlloyNotes : public ::testing::Test {
 protected:
  Notes notes_of(std::string_view formula) {
    Notes notes;
    const AlloyEvaluation& alloy = evaluator.evaluate(formula);
    add_alloy_notes(alloy, formula, data.elements, {"lista.txt", 7}, noted, notes);
    return notes;
  }
  const ReferenceData data = cantor_fixture::data();
  Evaluator evaluator{data};
  RecordsNoted noted;
};

TEST_F(AlloyNotes, WarnsOfWhatMakesResultsDoubtful) {
  const struct {
    std::string formula;
    std::vector<std::string_view> in_notes;
  } cases[] = {
      {"AlCoCrFeNi", {}},
      {"FeXxCoYy", {"lista.txt:7: wzor 'FeXxCoYy': nieznany symbol pierwiastka 'Xx', 'Yy'"}},
      {"FeNiFe", {"symbol 'Fe' wystepuje wiecej niz raz"}},
      {"Fe-Ni", {"liczba atomow '-Ni' nie jest liczba"}},
      {"Fe" + std::string(400, '9'), {"jest poza zakresem liczb double"}},
      {"AlCoCrFeNi_2", {"symbol 'Ni_2' nie ma liczby atomow"}},
      {"FeHe", {"pierwiastek 'He' nie ma danych (promien, elektroujemnosc = 0)"}},
      {"FeU", {"pierwiastek 'U' ma liczbe atomowa 92 spoza tablicy entalpii"}},
      {"HeFe", {}},  // He was noted above, once for this worker
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    const Notes notes = notes_of(c.formula);
    ASSERT_EQ(notes.items.size(), c.in_notes.size());
    for (std::size_t k = 0; k < c.in_notes.size(); ++k)
      EXPECT_NE(notes.items[k].text.find(c.in_notes[k]), std::string::npos) << notes.items[k].text;
  }
}

TEST_F(AlloyNotes, LongListsOfNamesAreCut) {
  std::string formula;
  for (char c = 'a'; c <= 'h'; ++c) formula += std::string("X") + c;
  const Notes notes = notes_of(formula);
  ASSERT_EQ(notes.items.size(), 1u);
  EXPECT_NE(notes.items[0].text.find("'Xe' (i 3 innych)"), std::string::npos)
      << notes.items[0].text;
}

TEST_F(AlloyNotes, TooManyComponents) {
  std::string formula;
  for (std::size_t k = 0; k <= kMaxComponents; ++k) formula += "Fe1";
  const Notes notes = notes_of(formula);
  ASSERT_EQ(notes.items.size(), 1u);
  EXPECT_NE(notes.items[0].text.find("wiecej niz 1000 skladnikow"), std::string::npos);
}

TEST(DataIssueText, NamesThePlaceAndTheWord) {
  using File = DataIssue::File;
  using Code = DataIssue::Code;
  const struct {
    DataIssue issue;
    std::string text;
  } cases[] = {
      {{File::elements, Code::ends_early, 91, ""},
       "dane_metali.txt: rekord 91: plik konczy sie przed koncem danych; kolejne rekordy "
       "powtarzaja ostatnie wartosci"},
      {{File::elements, Code::not_a_number, 1, ",25"},
       "dane_metali.txt: rekord 1: slowo ',25' nie jest liczba; kolejne rekordy powtarzaja "
       "ostatnie wartosci"},
      {{File::enthalpy, Code::not_a_number, 94, "x\x01"},
       "dane_metali.txt: liczba 94 (wiersz 1, kolumna 2): slowo 'x?' nie jest liczba; dalsze "
       "pary maja entalpie 0"},
      {{File::enthalpy, Code::out_of_range, 8281, "1e999"},
       "dane_metali.txt: liczba 8281 (wiersz 90, kolumna 90): liczba '1e999' jest poza "
       "zakresem; dalsze pary maja entalpie 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(data_issue_text(c.issue, "dane_metali.txt"), c.text);
  }
}

TEST(Printable, ControlBytesAndLength) {
  EXPECT_EQ(printable("Fe\tNi\x7f", 10), "Fe?Ni?");
  EXPECT_EQ(printable("abcdef", 3), "abc...");
  EXPECT_EQ(describe("f.txt", 0, "m"), "f.txt: m");
  EXPECT_EQ(describe("f.txt", 3, "FeNi", "m"), "f.txt:3: wzor 'FeNi': m");
}

}  // namespace
}  // namespace hea
