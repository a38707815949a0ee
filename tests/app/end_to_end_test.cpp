// End-to-end runs of the built program in a scratch folder, comparing console and file bytes.
#include <gtest/gtest.h>

#include <string>

#include "metal_fixture.h"
#include "scratch_folder.h"

namespace {

using scratch::fs::create_directory;
using scratch::fs::create_symlink;
using scratch::read_file;
using scratch::write_file;

constexpr const char* kPrompt = "Wcisnij ENTER by zapisac i wyjsc.\n";
constexpr const char* kHeader =
    "WZOR\tVEC\tDELTA\tCHI\tENTROPIA\tT_TOPNIENIA\tENTALPIA\tOMEGA\t"
    "WARUNKI_PRZETWARZANIA\tSTRUKTURA\tZRODLO\r\n";
constexpr const char* kAlCoCrFeNi =
    "AlCoCrFeNi\t7.200000\t5.231506\t0.120565\t13.381607\t1684.094000\t-12.320000\t1.829211\t"
    "AC\tBCC\tRef1\t\r\n";
constexpr const char* kCoCrFeMnNi =
    "CoCrFeMnNi\t8.000000\t1.466344\t0.138362\t13.381607\t1801.200000\t-4.160000\t5.793978\t"
    "HOM\tFCC\tRef2\t\r\n";

// Six metals with their properties (CN12 radii, as the bundled data has them); the other records
// are placeholders. The pair enthalpies are those of metal_fixture.h.
std::string element_file() {
  std::string text =
      "Al 13 1.43 1.61 3 933.47\nCo 27 1.25 1.88 9 1768\nCr 24 1.285 1.66 6 2180\n"
      "Fe 26 1.277 1.83 8 1811\nMn 25 1.292 1.55 7 1519\nNi 28 1.246 1.91 10 1728\n";
  for (int k = 6; k < 93; ++k) text += "Q" + std::to_string(k) + " 0 0 0 0 0\n";
  return text;
}

class Program : public scratch::Folder {
 protected:
  void with_data() {
    write_file(dir / "dane_metali.txt", element_file());
    write_file(dir / "enthalpy_table.txt", metal_fixture::enthalpy_file());
  }

  struct Run {
    int status;
    std::string out, err, results;
  };

  // The interactive run in the folder; its standard input is /dev/null unless a feeding command
  // such as "echo |" is given.
  Run run(const std::string& feeder = "") {
    const scratch::Outcome o =
        shell(feeder + " " + program() + (feeder.empty() ? " </dev/null" : ""));
    const bool file = scratch::fs::is_regular_file(dir / "wyniki.txt");  // not /dev/full
    return {o.status, o.out, o.err, file ? read_file(dir / "wyniki.txt") : ""};
  }
};

TEST_F(Program, TwoAlloys) {
  with_data();
  write_file(dir / "lista_do_przeliczenia.txt",
             "AlCoCrFeNi AC BCC Ref1\nCoCrFeMnNi HOM FCC Ref2");
  const Run r = run();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Pobrana linijka: AlCoCrFeNi AC BCC Ref1\nProcessing Condition: AC\nStruktura: BCC\n"
            "References: Ref1\nPo obrobce: Al 1 Co 1 Cr 1 Fe 1 Ni 1\n\n"
            "Pobrana linijka: CoCrFeMnNi HOM FCC Ref2\nProcessing Condition: HOM\n"
            "Struktura: FCC\nReferences: Ref2\nPo obrobce: Co 1 Cr 1 Fe 1 Mn 1 Ni 1\n\n" +
                std::string(kPrompt));
  EXPECT_EQ(r.results, std::string(kHeader) + kAlCoCrFeNi + kCoCrFeMnNi);
  EXPECT_EQ(r.err, "");
}

TEST_F(Program, NoInputFilesAtAll) {
  write_file(dir / "wyniki.txt", "old results that must go\n");
  const Run r = run();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Nie udalo sie otworzyc pliku z danymi pierwiastkow!\n" + std::string(kPrompt));
  EXPECT_EQ(r.results, kHeader);
  EXPECT_NE(r.err.find("enthalpy_table.txt"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("lista_do_przeliczenia.txt"), std::string::npos) << r.err;
}

TEST_F(Program, ListVariantsGiveTheSameTable) {
  with_data();
  const std::string expected = std::string(kHeader) + kAlCoCrFeNi + kCoCrFeMnNi;
  const struct {
    const char* name;
    std::string list, feeder;
  } cases[] = {
      {"CR LF", "AlCoCrFeNi AC BCC Ref1\r\nCoCrFeMnNi HOM FCC Ref2", ""},
      {"byte-order mark", "\xEF\xBB\xBF" "AlCoCrFeNi AC BCC Ref1\nCoCrFeMnNi HOM FCC Ref2", ""},
      {"a key on a pipe", "AlCoCrFeNi AC BCC Ref1\nCoCrFeMnNi HOM FCC Ref2", "echo |"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir / "lista_do_przeliczenia.txt", c.list);
    const Run r = run(c.feeder);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.results, expected);
  }
}

TEST_F(Program, FinalLineBreakAddsAnEmptyRow) {
  with_data();
  write_file(dir / "lista_do_przeliczenia.txt", "AlCoCrFeNi AC BCC Ref1\n");
  const Run r = run();
  EXPECT_EQ(r.results, std::string(kHeader) + kAlCoCrFeNi +
                           "\t0.000000\t0.000000\t0.000000\t-0.000000\t0.000000\t0.000000\tnan"
                           "\t\t\t\t\r\n");
}

TEST_F(Program, MalformedFormulaGetsNanRowAndWarning) {
  with_data();
  write_file(dir / "lista_do_przeliczenia.txt", "AlCoCrFeNi AC BCC Ref1\nFe-Ni AC FCC R3");
  const Run r = run();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.results, std::string(kHeader) + kAlCoCrFeNi +
                           "Fe-Ni\tnan\tnan\tnan\tnan\tnan\tnan\tnan\tAC\tFCC\tR3\t\r\n");
  EXPECT_NE(r.err.find("lista_do_przeliczenia.txt:2: formula 'Fe-Ni'"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("Po obrobce: Fe -Ni 1\n"), std::string::npos);
}

// What is doubtful about a line goes to stderr; the transcript and the table stay as they were.
TEST_F(Program, FindingsAreWarningsOnStderrOnly) {
  with_data();
  write_file(dir / "lista_do_przeliczenia.txt",
             "AlCoCrFeNi AC BCC Ref1 et al.\nCoCrFeMnNi HOM FCC Ref2\rAlNB");
  const Run r = run();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Pobrana linijka: AlCoCrFeNi AC BCC Ref1 et al.\nProcessing Condition: AC\n"
            "Struktura: BCC\nReferences: Ref1\nPo obrobce: Al 1 Co 1 Cr 1 Fe 1 Ni 1\n\n"
            "Pobrana linijka: CoCrFeMnNi HOM FCC Ref2\rAlNB\nProcessing Condition: HOM\n"
            "Struktura: FCC\nReferences: Ref2\nPo obrobce: Co 1 Cr 1 Fe 1 Mn 1 Ni 1\n\n" +
                std::string(kPrompt));
  EXPECT_EQ(r.results, std::string(kHeader) + kAlCoCrFeNi + kCoCrFeMnNi);
  EXPECT_EQ(r.err,
            "hea-params: lista_do_przeliczenia.txt:1: formula 'AlCoCrFeNi': ignored after the "
            "fourth word: 'et', 'al.'; write the source as one word (Smith2019)\n"
            "hea-params: lista_do_przeliczenia.txt:2: formula 'CoCrFeMnNi': carriage returns (CR) "
            "inside the line, as in a file with CR-only line ends: read as one line; convert the "
            "line ends to LF; ignored after the fourth word: 'AlNB'\n");
}

TEST_F(Program, UnwritableResultsFail) {
  with_data();
  write_file(dir / "lista_do_przeliczenia.txt", "AlCoCrFeNi AC BCC Ref1");
  create_directory(dir / "wyniki.txt");
  const Run r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("wyniki.txt"), std::string::npos) << r.err;
}

TEST_F(Program, FullDiskFails) {
  with_data();
  write_file(dir / "lista_do_przeliczenia.txt", "AlCoCrFeNi AC BCC Ref1");
  create_symlink("/dev/full", dir / "wyniki.txt");
  const Run r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write the whole results file"), std::string::npos) << r.err;
}

}  // namespace
