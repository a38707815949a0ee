// End-to-end runs of the built program in a scratch folder, comparing console and file bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Without a list an earlier wyniki.txt stays (MissingListNeverReplacesResults).
TEST_F(Program, NoInputFilesAtAll) {
  write_file(dir / "wyniki.txt", "earlier results\n");
  const Run r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Nie udalo sie otworzyc pliku z danymi pierwiastkow!\n" + std::string(kPrompt));
  EXPECT_EQ(r.results, "earlier results\n");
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

// "echo FeNi | hea-params" starts the interactive run, which reads the folder's list, not
// standard input. A missing list never replaces results: an earlier wyniki.txt stays (exit 1:
// the run gave no results), and with none the header-only table is written. Standard input
// that could hold a list (a pipe, a file) gets the hint; the prompt and the key wait stay.
TEST_F(Program, MissingListNeverReplacesResults) {
  const std::string missing = "hea-params: lista_do_przeliczenia.txt: cannot open the alloy list; ";
  const std::string kept = missing + "the earlier wyniki.txt stays as it was\n";
  const std::string no_rows = missing + "the results will have no rows\n";
  const std::string hint = "hea-params: to read the alloy list from standard input, run "
                           "'hea-params -'\n";
  const struct {
    const char* name;
    bool earlier;
    std::string feeder;
    int status;
    std::string err, results;
  } cases[] = {
      {"a pipe and an earlier file", true, "echo FeNi |", 1, kept + hint, "earlier\r\n"},
      {"a pipe and no earlier file", false, "echo FeNi |", 0, no_rows + hint, kHeader},
      {"a file as input and an earlier file", true, "<dane_metali.txt", 1, kept + hint,
       "earlier\r\n"},
      {"/dev/null and an earlier file", true, "", 1, kept, "earlier\r\n"},
      {"/dev/null and no earlier file", false, "", 0, no_rows, kHeader},
  };
  with_data();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch::fs::remove(dir / "wyniki.txt");
    if (c.earlier) write_file(dir / "wyniki.txt", "earlier\r\n");
    const Run r = run(c.feeder);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, kPrompt);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.results, c.results);
  }
}

// wyniki.txt that is one of the three inputs by another name is refused: every file stays.
TEST_F(Program, ResultsFileThatIsAnInputIsRefused) {
  const std::string same = "' and 'wyniki.txt' are the same file: the results would replace the ";
  const struct {
    const char* name;
    std::string input, what;
    bool hard_link;
  } cases[] = {
      {"a link to the list", "lista_do_przeliczenia.txt", "alloy list", false},
      {"a link to the element file", "dane_metali.txt", "element data file", false},
      {"a link to the enthalpy file", "enthalpy_table.txt", "pair enthalpy matrix", false},
      {"a hard link of the list", "lista_do_przeliczenia.txt", "alloy list", true},
  };
  const std::string list = "AlCoCrFeNi AC BCC Ref1";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch::fs::remove(dir / "wyniki.txt");
    with_data();
    write_file(dir / "lista_do_przeliczenia.txt", list);
    if (c.hard_link) {
      scratch::fs::create_hard_link(dir / c.input, dir / "wyniki.txt");
    } else {
      create_symlink(c.input, dir / "wyniki.txt");
    }
    const Run r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "hea-params: '" + c.input + same + c.what + "\n");
    EXPECT_EQ(read_file(dir / "lista_do_przeliczenia.txt"), list);
    EXPECT_EQ(read_file(dir / "dane_metali.txt"), element_file());
    EXPECT_EQ(read_file(dir / "enthalpy_table.txt"), metal_fixture::enthalpy_file());
    EXPECT_EQ(scratch::fs::is_symlink(dir / "wyniki.txt"), !c.hard_link);
  }
}

// wyniki.txt is replaced as batch -o replaces a file: its link kept, its mode and owner kept.
TEST_F(Program, ReplacedResultsKeepLinkModeAndOwner) {
  const struct {
    const char* name;
    std::string link, file;  // wyniki.txt as a link to file, or the file itself
    bool earlier;
    mode_t mode;
  } cases[] = {
      {"an earlier file", "", "wyniki.txt", true, 0640},
      {"a link to an earlier file", "kept/real.txt", "kept/real.txt", true, 0600},
      {"a dangling link", "kept/new.txt", "kept/new.txt", false, 0644},
  };
  with_data();
  write_file(dir / "lista_do_przeliczenia.txt", "AlCoCrFeNi AC BCC Ref1");
  create_directory(dir / "kept");
  const bool root = ::geteuid() == 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.link.empty()) create_symlink(c.link, dir / "wyniki.txt");
    if (c.earlier) {
      write_file(dir / c.file, "earlier\r\n");
      ASSERT_TRUE(!root || ::chown((dir / c.file).c_str(), 1234, 1234) == 0);
      ASSERT_EQ(::chmod((dir / c.file).c_str(), c.mode), 0);
    }
    const Run r = run("umask 022;");  // a new file: 0666 less the umask
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir / c.file), std::string(kHeader) + kAlCoCrFeNi);
    EXPECT_EQ(scratch::fs::is_symlink(dir / "wyniki.txt"), !c.link.empty());
    struct stat info {};
    ASSERT_EQ(::stat((dir / c.file).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(info.st_uid, c.earlier && root ? 1234u : ::geteuid());
    scratch::fs::remove(dir / "wyniki.txt");
  }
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

// A results file in a folder where no new file can be made (a read-only mount: even root is
// refused) stays as it was, and the message names the temporary file, not the results file.
TEST_F(Program, NoRoomForTheTemporaryFile) {
  const struct {
    const char* name;
    std::string command, message;  // the message up to the system's reason
  } cases[] = {
      {"batch, an earlier file", program() + " -o ro/out.tsv ro/lista_do_przeliczenia.txt",
       "hea-params: cannot create a temporary file in ro to replace ro/out.tsv: "},
      {"batch, a new file", program() + " -o ro/new.tsv ro/lista_do_przeliczenia.txt",
       "hea-params: ro/new.tsv: cannot create the results file: "},
      {"interactive run", "cd ro && " + program() + " </dev/null",
       "hea-params: cannot create a temporary file in . to replace wyniki.txt: "},
  };
  create_directory(dir / "ro");
  write_file(dir / "ro/dane_metali.txt", element_file());
  write_file(dir / "ro/enthalpy_table.txt", metal_fixture::enthalpy_file());
  write_file(dir / "ro/lista_do_przeliczenia.txt", "AlCoCrFeNi AC BCC Ref1");
  for (const char* earlier : {"ro/out.tsv", "ro/wyniki.txt"})
    write_file(dir / earlier, "earlier\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const scratch::Outcome r = shell_with_read_only_folder(c.command + " >/dev/null");
    if (r.status == 77) GTEST_SKIP() << "no folder here is read-only to this user: " << r.err;
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
    const std::string reason = r.err.substr(std::min(r.err.size(), c.message.size()));
    EXPECT_TRUE(reason == "Read-only file system\n" || reason == "Permission denied\n") << reason;
    EXPECT_EQ(read_file(dir / "ro/out.tsv"), "earlier\n");
    EXPECT_EQ(read_file(dir / "ro/wyniki.txt"), "earlier\n");
    EXPECT_FALSE(scratch::fs::exists(dir / "ro/new.tsv"));
  }
}

}  // namespace
