// Tests of the pass over the alloy list: the console echo, the passes and the stored rows.
#include "interactive_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>


namespace hea {
namespace {

struct Pass {
  std::string console;
  std::size_t rows;
  std::string first_row;
};

Pass run(const std::string& list) {
  std::istringstream in(list);
  std::ostringstream console;
  Echo echo{console, false};
  ResultsStore store;
  OnceFilter once;
  const ReferenceData data = ReferenceData::bundled();
  process_alloy_list(in, "lista_do_przeliczenia.txt", data, echo, store, once);
  const std::string all = store.blocks().empty() ? "" : store.blocks().front();
  return {console.str(), store.rows(), all.substr(0, all.find('\n') + 1)};
}

TEST(AlloyList, EchoesEveryLine) {
  const Pass pass = run("AlCoCrFeNi AC BCC Ref1\nCoCrFeMnNi HOM FCC Ref2");
  EXPECT_EQ(pass.console,
            "Pobrana linijka: AlCoCrFeNi AC BCC Ref1\n"
            "Processing Condition: AC\n"
            "Struktura: BCC\n"
            "References: Ref1\n"
            "Po obrobce: Al 1 Co 1 Cr 1 Fe 1 Ni 1\n"
            "\n"
            "Pobrana linijka: CoCrFeMnNi HOM FCC Ref2\n"
            "Processing Condition: HOM\n"
            "Struktura: FCC\n"
            "References: Ref2\n"
            "Po obrobce: Co 1 Cr 1 Fe 1 Mn 1 Ni 1\n"
            "\n");
  EXPECT_EQ(pass.rows, 2u);
}

TEST(AlloyList, PassesPerLine) {
  const struct {
    const char* name;
    std::string list;
    std::size_t rows;
    std::string_view first_echo;
  } cases[] = {
      {"final line break gives an empty pass", "Fe\nNi\n", 3, "Pobrana linijka: Fe\n"},
      {"empty file gives one pass", "", 1, "Pobrana linijka: \n"},
      {"CR LF line ends", "Fe AC\r\nNi\r\n", 3, "Pobrana linijka: Fe AC\n"},
      {"lone CR at the end stays", "Fe AC\r", 1, "Pobrana linijka: Fe AC\r\n"},
      {"empty line in the middle", "Fe\n\nNi", 3, "Pobrana linijka: Fe\n"},
      {"byte-order mark skipped", "\xEF\xBB\xBF" "Fe AC", 1, "Pobrana linijka: Fe AC\n"},
      {"tabs and runs of spaces echoed as written", "Fe \t AC   FCC\tR1 R5", 1,
       "Pobrana linijka: Fe \t AC   FCC\tR1 R5\nProcessing Condition: AC\nStruktura: FCC\n"
       "References: R1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Pass pass = run(c.list);
    EXPECT_EQ(pass.rows, c.rows);
    EXPECT_EQ(pass.console.substr(0, c.first_echo.size()), c.first_echo);
  }
}

TEST(AlloyList, StoresFormulaAsWritten) {
  const Pass pass = run("\xEF\xBB\xBF" "Al0.5CoCrCuFeNi AC FCC Tong2005\r\n");
  EXPECT_EQ(pass.first_row.substr(0, 16), "Al0.5CoCrCuFeNi\t");
  EXPECT_TRUE(pass.first_row.ends_with("\tAC\tFCC\tTong2005\t\r\n")) << pass.first_row;
}

}  // namespace
}  // namespace hea
