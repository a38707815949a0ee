// Tests of the lookup of element records by symbol.
#include "hea/element_table.h"

#include <gtest/gtest.h>

#include <string>

namespace hea {
namespace {

ElementRecord record(std::string symbol, std::int32_t z) { return {std::move(symbol), {z}}; }

// Records S1 .. S<last> with atomic numbers 1 .. last.
std::vector<ElementRecord> numbered(int last) {
  std::vector<ElementRecord> records;
  for (int k = 1; k <= last; ++k) records.push_back(record("S" + std::to_string(k), k));
  return records;
}

TEST(ElementTable, LooksUpExactSymbolsAmongFirst92) {
  std::vector<ElementRecord> records{record("Fe", 26)};
  for (ElementRecord& r : numbered(90)) records.push_back(std::move(r));
  records.push_back(record("Fe", 99));
  records.push_back(record("Np", 93));
  const ElementTable table(records);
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
      {"", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sym);
    EXPECT_EQ(table.find(c.sym), c.record);
  }
  EXPECT_EQ(table[91].properties.atomic_number, 99);
}

TEST(ElementTable, LaterLongSymbolWins) {
  const ElementTable table({record("Xyz", 1), record("Abc", 2), record("Xyz", 3)});
  EXPECT_EQ(table.find("Xyz"), 2);
  EXPECT_EQ(table.find("Abc"), 1);
  EXPECT_EQ(table.find("Ab"), -1);
  EXPECT_EQ(table.find("Xyzz"), -1);
}

TEST(ElementTable, ShortTableSearchesWhatIsLoaded) {
  const ElementTable empty;
  EXPECT_EQ(empty.size(), 0);
  EXPECT_EQ(empty.find("Fe"), -1);
  EXPECT_EQ(empty.find("S10"), -1);
  const ElementTable three(numbered(3));
  EXPECT_EQ(three.find("S3"), 2);
  EXPECT_EQ(three.find("S4"), -1);
}

// The "did you mean" rule: case, then look-alike characters, then one character changed when
// only one symbol is that close; never a real element's symbol, never far from what was written.
TEST(ElementTable, NearestSymbolIsCloseAndUnique) {
  std::vector<ElementRecord> records;
  for (const char* sym : {"Al", "Co", "Cr", "Fe", "Ni", "Nb", "Nd", "V", "W", "Xe", "I", "Ta",
                          "Ti", "Tl"})
    records.push_back(record(sym, 1));
  records.resize(kSearchedRecords, record("", 0));
  records.push_back(record("Zq", 93));  // never searched, so never suggested
  const ElementTable table(records);
  const struct {
    std::string_view written;
    std::string_view meant;  // "" for no suggestion
  } cases[] = {
      {"fe", "Fe"},   // another case
      {"v", "V"},
      {"Nl", "Ni"},   // a look-alike beats Nb and Nd, one letter away as well
      {"l", "I"},
      {"Xq", "Xe"},   // one letter changed, the only symbol that close
      {"Nx", ""},     // Ni, Nb and Nd equally close
      {"Tx", ""},     // Ta, Ti, Tl
      {"e", ""},      // a one-letter symbol changed keeps nothing of what was written
      {"Mn", ""},     // a real element the table lacks: not a typo
      {"Zz", ""},     // Zq is past the searched records
      {"Fee", ""},    // another length
      {"Xe", ""},     // known
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const int k = table.nearest(c.written);
    EXPECT_EQ(k < 0 ? std::string_view() : std::string_view(table[k].symbol), c.meant);
  }
}

}  // namespace
}  // namespace hea
