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
      {"FeXxCoYy", {"lista.txt:7: formula 'FeXxCoYy': unknown element symbol 'Xx', 'Yy'"}},
      {"FeNiFe", {"the symbol 'Fe' occurs more than once"}},
      {"Fe-Ni", {"the count '-Ni' is not a decimal number"}},
      {"Fe" + std::string(400, '9'), {"is beyond the range of a double"}},
      {"AlCoCrFeNi_2", {"the symbol 'Ni_2' has no count"}},
      {"FeHe", {"the element 'He' has no data (radius, electronegativity = 0)"}},
      {"FeU", {"the element 'U' has the atomic number 92, outside the enthalpy matrix"}},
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
  EXPECT_NE(notes.items[0].text.find("'Xe' (and 3 more)"), std::string::npos)
      << notes.items[0].text;
}

TEST_F(AlloyNotes, TooManyComponents) {
  std::string formula;
  for (std::size_t k = 0; k <= kMaxComponents; ++k) formula += "Fe1";
  const Notes notes = notes_of(formula);
  ASSERT_EQ(notes.items.size(), 1u);
  EXPECT_NE(notes.items[0].text.find("more than 1000 components"), std::string::npos);
}

TEST(DataIssueText, NamesThePlaceAndTheWord) {
  using File = DataIssue::File;
  using Code = DataIssue::Code;
  const struct {
    DataIssue issue;
    std::string text;
  } cases[] = {
      {{File::elements, Code::ends_early, 91, ""},
       "dane_metali.txt: record 91: the file ends before the data does; the records after it "
       "repeat the last values read"},
      {{File::elements, Code::not_a_number, 1, ",25"},
       "dane_metali.txt: record 1: the word ',25' is not a number; the records after it repeat "
       "the last values read"},
      {{File::enthalpy, Code::not_a_number, 94, "x\x01"},
       "dane_metali.txt: number 94 (row 1, column 2): the word 'x?' is not a number; the pairs "
       "after it have an enthalpy of 0"},
      {{File::enthalpy, Code::out_of_range, 8281, "1e999"},
       "dane_metali.txt: number 8281 (row 90, column 90): the number '1e999' is out of range; "
       "the pairs after it have an enthalpy of 0"},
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
  EXPECT_EQ(describe("f.txt", 3, "FeNi", "m"), "f.txt:3: formula 'FeNi': m");
}

}  // namespace
}  // namespace hea
