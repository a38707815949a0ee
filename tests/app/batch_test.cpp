// End-to-end tests of the batch mode on the built program: formats, threads, standard input,
// the results file that appears only when complete, and the exit statuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "metal_fixture.h"
#include "scratch_folder.h"

namespace {

using scratch::read_file;
using scratch::write_file;
namespace fs = scratch::fs;

const fs::path kSource = HEA_SOURCE_DIR;

// A list of n alloys drawn from a fixed sequence: real metals with random counts, and now and
// then the lines users send: unknown symbols, malformed counts, empty lines, CR LF ends, a
// repeated symbol, a long formula.
std::string random_list(int n) {
  static const char* kPool[] = {"Al", "Co", "Cr", "Cu", "Fe", "Mn", "Ni", "Ti", "V", "Zr",
                                "Nb", "Mo", "Hf", "Ta", "W", "Si", "Xx", "Fe-", "1e400"};
  std::uint64_t state = 12345;
  const auto next = [&](std::uint64_t range) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % range;
  };
  std::string list;
  for (int k = 0; k < n; ++k) {
    const std::uint64_t parts = next(50) == 0 ? 60 : 2 + next(5);
    for (std::uint64_t p = 0; p < parts; ++p) {
      list += kPool[next(next(20) == 0 ? 19 : 16)];
      if (next(3) != 0) list += std::to_string(next(300) / 100.0).substr(0, 4);
    }
    list += next(10) == 0 ? "" : " AC FCC Ref" + std::to_string(k);
    list += next(7) == 0 ? "\r\n" : "\n";
  }
  return list;
}

class Batch : public scratch::Folder {
 protected:
  void with_list(const std::string& text) { write_file(dir / "list.txt", text); }
  scratch::Outcome run(const std::string& args) { return shell(program() + " " + args); }
};

// The interactive table without its trailing tabs, with LF line ends: a plain tsv table.
std::string plain_table(const std::string& wyniki) {
  std::string table;
  for (std::size_t k = 0; k < wyniki.size(); ++k) {
    if (wyniki.compare(k, 3, "\t\r\n") == 0) continue;  // the tab that ends a data line
    if (wyniki.compare(k, 2, "\r\n") != 0) table += wyniki[k];
  }
  return table;
}

TEST_F(Batch, WynikiIsTheInteractiveTableAndTsvItsPlainForm) {
  for (const char* name : {"data/dane_metali.txt", "data/enthalpy_table.txt"})
    fs::copy_file(kSource / name, dir / fs::path(name).filename());
  fs::copy_file(kSource / "examples/lista_do_przeliczenia.txt", dir / "lista_do_przeliczenia.txt");
  ASSERT_EQ(shell(program()).status, 0);
  const std::string interactive = read_file(dir / "wyniki.txt");
  ASSERT_GT(interactive.size(), 1000u);
  const scratch::Outcome batch = run("--format wyniki -o out.txt lista_do_przeliczenia.txt");
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(read_file(dir / "out.txt"), interactive);
  // standard input and output, the default format: the same with the legacy names asked for
  EXPECT_EQ(run("--names legacy - < lista_do_przeliczenia.txt").out, plain_table(interactive));
}

TEST_F(Batch, OutputDoesNotDependOnThreads) {
  with_list(random_list(4000));
  for (const char* format : {"tsv", "csv", "jsonl"}) {
    SCOPED_TRACE(format);
    const std::string args = std::string(" --format ") + format + " list.txt";
    const scratch::Outcome one = run("-j 1" + args);
    const scratch::Outcome eight = run("-j 8" + args);
    EXPECT_EQ(one.status, 0);
    EXPECT_GT(one.out.size(), 100000u);
    EXPECT_EQ(one.out, eight.out);
    EXPECT_EQ(one.err, eight.err);
    EXPECT_NE(one.err.find("unknown element symbol"), std::string::npos);
  }
}

TEST_F(Batch, LinesAndRows) {
  with_list("Fe\n\nNi AC\n");  // an empty line gives a row; the final line break does not
  const scratch::Outcome r = run("list.txt");
  EXPECT_EQ(r.status, 0);
  int rows = 0;
  for (char c : r.out) rows += c == '\n';
  EXPECT_EQ(rows, 4);  // header and three alloys
}

TEST_F(Batch, EchoIsTheConsoleTranscript) {
  with_list("AlCoCrFeNi AC BCC Ref1\nCoCrFeMnNi HOM FCC Ref2");
  const scratch::Outcome r = run("--echo -j 2 list.txt");
  EXPECT_EQ(r.err,
            "Pobrana linijka: AlCoCrFeNi AC BCC Ref1\nProcessing Condition: AC\nStruktura: BCC\n"
            "References: Ref1\nPo obrobce: Al 1 Co 1 Cr 1 Fe 1 Ni 1\n\n"
            "Pobrana linijka: CoCrFeMnNi HOM FCC Ref2\nProcessing Condition: HOM\n"
            "Struktura: FCC\nReferences: Ref2\nPo obrobce: Co 1 Cr 1 Fe 1 Mn 1 Ni 1\n\n");
}

// A line past 1 MiB before its line feed is read past: its row keeps the words within the limit
// and is nan, one warning names it, and the lines after it read as usual, on any thread count.
TEST_F(Batch, LinesPastTheLimit) {
  const std::string tail(3u << 20, 'x');
  with_list("AlCoCrFeNi AC BCC Ref1\nCoCrFeMnNi HOM FCC Ref2 " + tail + "\nFeNi\r\n" + tail);
  const std::string nan = "\tnan\tnan\tnan\tnan\tnan\tnan\tnan\t";
  const std::string warning = "the line is longer than 1048576 bytes: only its first 1048576 "
                              "bytes are read, and the alloy's results are nan\n";
  const scratch::Outcome one = run("-j 1 list.txt"), four = run("-j 4 list.txt");
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.out, four.out);
  EXPECT_EQ(one.err, four.err);
  EXPECT_NE(one.out.find("\nCoCrFeMnNi" + nan + "HOM\tFCC\tRef2\nFeNi\t"), std::string::npos);
  EXPECT_TRUE(one.out.ends_with("\n" + tail.substr(0, 1u << 20) + nan + "\t\t\n"));
  EXPECT_EQ(one.err, "hea-params: list.txt:2: formula 'CoCrFeMnNi': " + warning +
                         "hea-params: list.txt:4: formula '" + std::string(60, 'x') + "...': " +
                         warning);
}

// /dev/zero as the list is one endless line: read past with bounded memory until the run is
// ended, its warning shown at once, and no temporary file left.
TEST_F(Batch, EndlessLine) {
  const scratch::Outcome r = run("-o out.tsv /dev/zero & sleep 1; kill -TERM $!; wait $!");
  EXPECT_EQ(r.status, 128 + 15);
  EXPECT_NE(r.err.find("/dev/zero:1: formula '????"), std::string::npos) << r.err;
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 3);  // command.sh, stdout.txt, stderr.txt: no results, no temporary file
}

TEST_F(Batch, ExitStatuses) {
  write_file(dir / "good.txt", "AlCoCrFeNi AC BCC Ref1\n");
  write_file(dir / "unknown.txt", "AlCoCrFeXx AC BCC Ref1\n");
  write_file(dir / "malformed.txt", "AlCoCrFeNi AC\n2Fe AC\n");
  write_file(dir / "damaged.txt", "Fe 26 1,25 1.8 8 1811\n");
  write_file(dir / "long.txt", "AlCoCrFeNi AC\n" + std::string(2u << 20, 'x') + "\n");
  write_file(dir / "records94.txt", read_file(kSource / "data/dane_metali.txt") + "Pu 94 1.6 1.28 8 913\n");
  fs::create_directory(dir / "folder");
  const struct {
    const char* args;
    int status;
    std::string in_err;
  } cases[] = {
      {"good.txt", 0, ""},
      {"unknown.txt", 0, "unknown element symbol 'Xx'"},
      {"--strict unknown.txt", 2, "unknown.txt:1: error (--strict)"},
      {"--strict malformed.txt", 2, "malformed.txt:2: error (--strict)"},
      {"-e damaged.txt good.txt", 0, "damaged.txt: record 1: the word ',25' is not a number"},
      {"--strict -e damaged.txt good.txt", 2, "damaged data file (--strict)"},
      {"-e records94.txt good.txt", 0, "records94.txt: record 94: the file goes on after the last record"},
      {"--strict -e records94.txt good.txt", 2, "damaged data file (--strict)"},
      {"-e missing.txt good.txt", 1, "missing.txt: cannot open the data file"},
      {"missing.txt", 1, "missing.txt: cannot open the alloy list"},
      {"folder", 1, "folder: is a directory"},
      {"-o folder good.txt", 1, "folder: is a directory"},
      {"-o no/such/dir/out.tsv good.txt", 1, "cannot create the results file"},
      {"-o good.txt/out.tsv good.txt", 1, "cannot create the results file"},
      {"-o /dev/full good.txt", 1, "cannot write the results"},
      {"-e /dev/zero good.txt", 0,
       "/dev/zero: record 1: the word '" + std::string(40, '?') + "...' is longer than 4096 bytes"},
      {"-m /dev/zero good.txt", 0, "/dev/zero: number 1 (row 0, column 0): the word '"},
      {"--strict -m /dev/zero good.txt", 2, "damaged data file (--strict)"},
      {"--strict long.txt", 2, "long.txt:2: error (--strict)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string args = c.args;
    const scratch::Outcome r = run(args.find("-o ") == 0 ? args : "-o out.tsv " + args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.in_err), std::string::npos) << r.err;
    EXPECT_EQ(fs::exists(dir / "out.tsv"), c.status == 0);
    fs::remove(dir / "out.tsv");
  }
}

// The batch mode waits for no key, so --echo shows the transcript without the key prompt, and
// the run ends with standard input still open.
TEST_F(Batch, EchoNeitherPromptsNorWaits) {
  with_list("AlCoCrFeNi AC BCC Ref1");
  const scratch::Outcome r =
      shell("exec 3< <(exec sleep 10); timeout 5 " + program() +
            " --echo list.txt <&3; status=$?; kill $!; exit $status");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.ends_with("Po obrobce: Al 1 Co 1 Cr 1 Fe 1 Ni 1\n\n")) << r.err;
  EXPECT_EQ(r.err.find("Wcisnij"), std::string::npos);
  EXPECT_EQ(r.out.find("Wcisnij"), std::string::npos);
}

// The default -j counts the CPUs of the affinity mask: under taskset the run starts the workers
// of the default rule (all CPUs but one, every CPU up to two) and, with more than one, a writer
// thread beside the calling thread. Seen in /proc while the run waits on a FIFO list.
TEST_F(Batch, DefaultJobsFollowTheAffinityMask) {
  const unsigned cpus = std::thread::hardware_concurrency();
  const struct {
    const char* mask;
    unsigned cpus_needed, threads;
  } cases[] = {{"0", 1, 1}, {"0,1", 2, 4}, {"0-3", 4, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    if (cpus < c.cpus_needed) continue;
    const scratch::Outcome r = shell(
        "mkfifo -m 600 slow; taskset -c " + std::string(c.mask) + " " + program() +
        " -o /dev/null slow & exec 3>slow\n"
        // the calling thread reads the list once every thread is started: wait for that read
        "for k in $(seq 100); do [ \"$(cut -d' ' -f1 /proc/$!/syscall)\" = 0 ] && break; "
        "sleep 0.05; done\n"
        "grep Threads /proc/$!/status; exec 3>&-; wait $!; rm slow");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Threads:\t" + std::to_string(c.threads) + "\n");
  }
}


// --strict refuses a row for each finding but an element without data and an empty line; the
// warning comes first, then the error naming the line.
TEST_F(Batch, StrictRefusesEveryFinding) {
  const struct {
    const char* line;
    int status;
    std::string_view in_err;
  } cases[] = {
      {"Al0,5CoCrFeNi AC", 2, "decimal point, not comma"},
      {"Al0CoCrFeNi AC", 2, "a count of 0 for 'Al'"},
      {"Fe-1Ni2 AC", 2, "a negative count for 'Fe'"},
      {"FeNiFe AC", 2, "occurs more than once"},
      {"CoCrFeMnNB AC", 2, "did you mean Nb?"},
      {"AlCoCrFeNl AC", 2, "did you mean Ni?"},
      {"FeAc AC", 2, "no enthalpy data for Fe-Ac"},
      {"CoCrFeNi AC FCC Smith et al.", 2, "ignored after the fourth word: 'et', 'al.'"},
      {"Fe AC\rNi", 2, "carriage returns (CR) inside the line"},
      {"(FeNi)2Al", 2, "brackets are not read"},
      {"FeH AC", 0, "the element 'H' has no data (radius = 0)"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    with_list("AlCoCrFeNi AC BCC R1\n" + std::string(c.line) + "\n");
    const scratch::Outcome r = run("--strict -o out.tsv list.txt");
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.in_err), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("list.txt:2: error (--strict): no results") != std::string::npos,
              c.status == 2)
        << r.err;
    EXPECT_EQ(fs::exists(dir / "out.tsv"), c.status == 0);
    fs::remove(dir / "out.tsv");
  }
}

// The STATUS column, asked for, comes last in every format, from the same registry entry.
TEST_F(Batch, StatusColumnInEveryFormat) {
  with_list("AlCoCrFeNi AC BCC R1\nAl0,5CoCrFeNi AC\n\nFeXx\n");
  const struct {
    const char* format;
    std::vector<std::string_view> ends;  // of the header (none for jsonl) and of each row
  } cases[] = {
      {"tsv", {"\tSOURCE\tSTATUS\n", "\tR1\tok\n", "\tzero-count,count-text\n", "\tempty\n",
               "\tunknown-symbol\n"}},
      {"csv", {",SOURCE,STATUS\r\n", ",R1,ok\r\n", ",\"zero-count,count-text\"\r\n",
               ",empty\r\n", ",unknown-symbol\r\n"}},
      {"jsonl", {"\"SOURCE\":\"R1\",\"STATUS\":\"ok\"}\n",
                 "\"STATUS\":\"zero-count,count-text\"}\n", "\"STATUS\":\"empty\"}\n",
                 "\"STATUS\":\"unknown-symbol\"}\n"}},
      {"wyniki", {"\tZRODLO\tSTATUS\r\n", "\tR1\tok\t\r\n", "\tzero-count,count-text\t\r\n",
                  "\tempty\t\r\n", "\tunknown-symbol\t\r\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const scratch::Outcome with = run(std::string("--status --format ") + c.format + " list.txt");
    const scratch::Outcome without = run(std::string("--format ") + c.format + " list.txt");
    EXPECT_EQ(with.status, 0);
    EXPECT_EQ(with.err, without.err);
    std::size_t at = 0, line = 0;
    for (std::string_view end : c.ends) {
      SCOPED_TRACE(line++);
      const std::size_t found = with.out.find(end, at);
      ASSERT_NE(found, std::string::npos) << with.out;
      EXPECT_EQ(with.out.find('\n', at), found + end.size() - 1);  // the end of that very line
      at = found + end.size();
    }
    EXPECT_EQ(at, with.out.size());
    EXPECT_EQ(without.out.find("STATUS"), std::string::npos);
  }
}

// The interactive run reads the data files of the working folder; the batch mode says that it
// does not, and how to make it.
TEST_F(Batch, NamesTheFolderDataFilesItLeavesUnread) {
  with_list("AlCoCrFeNi AC BCC R1\n");
  fs::copy_file(kSource / "data/dane_metali.txt", dir / "dane_metali.txt");
  const std::string elements_note =
      "hea-params: dane_metali.txt: is in the working folder, but the batch mode uses the bundled "
      "element data; give -e dane_metali.txt to use the file\n";
  const std::string enthalpy_note =
      "hea-params: enthalpy_table.txt: is in the working folder, but the batch mode uses the "
      "bundled pair enthalpies; give -m enthalpy_table.txt to use the file\n";
  EXPECT_EQ(run("list.txt").err, elements_note);
  EXPECT_EQ(run("-e dane_metali.txt list.txt").err, "");
  fs::copy_file(kSource / "data/enthalpy_table.txt", dir / "enthalpy_table.txt");
  EXPECT_EQ(run("-e dane_metali.txt list.txt").err, enthalpy_note);
  EXPECT_EQ(run("-e dane_metali.txt -m enthalpy_table.txt list.txt").err, "");
  const scratch::Outcome strict = run("--strict -o out.tsv list.txt");
  EXPECT_EQ(strict.status, 2);
  EXPECT_EQ(strict.err, elements_note + enthalpy_note +
                            "hea-params: a data file of the working folder is not read "
                            "(--strict): no results\n");
  EXPECT_FALSE(fs::exists(dir / "out.tsv"));
}

// A pair without a tabulated enthalpy is known only of the bundled matrix, or of a copy of it.
TEST_F(Batch, MissingPairsOnlyWithTheBundledMatrix) {
  with_list("FeAc AC\n");
  std::string matrix = read_file(kSource / "data/enthalpy_table.txt");
  write_file(dir / "copy.txt", matrix);
  write_file(dir / "own.txt", matrix.replace(matrix.find("-2 "), 2, "-3"));  // one pair changed
  const std::string note = "no enthalpy data for Fe-Ac, taken as 0 kJ/mol";
  for (const char* args : {"list.txt", "-m copy.txt list.txt"}) {
    SCOPED_TRACE(args);
    EXPECT_NE(run(args).err.find(note), std::string::npos);
  }
  const scratch::Outcome own = run("--status -m own.txt list.txt");
  EXPECT_EQ(own.err, "");
  EXPECT_TRUE(own.out.ends_with("\tok\n")) << own.out;
}

TEST_F(Batch, FailedRunKeepsEarlierResults) {
  write_file(dir / "out.tsv", "earlier results\n");
  write_file(dir / "bad.txt", "AlCoCrFeNi AC\nAlXx AC\n");
  for (const char* args : {"--strict -o out.tsv bad.txt", "-o out.tsv -e missing bad.txt"}) {
    SCOPED_TRACE(args);
    EXPECT_NE(run(args).status, 0);
    EXPECT_EQ(read_file(dir / "out.tsv"), "earlier results\n");
  }
  std::string long_list;  // no warnings: under the limit stderr.txt could not hold them
  for (int k = 0; k < 200; ++k) long_list += "AlCoCrFeNi AC BCC Ref" + std::to_string(k) + "\n";
  write_file(dir / "long.txt", long_list);
  const scratch::Outcome limited = shell("ulimit -f 1; " + program() + " -o out.tsv long.txt");
  EXPECT_EQ(limited.status, 1);
  EXPECT_NE(limited.err.find("File too large"), std::string::npos) << limited.err;
  EXPECT_EQ(read_file(dir / "out.tsv"), "earlier results\n");
  fs::remove(dir / "long.txt");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 5);  // out.tsv, bad.txt, command.sh, stdout.txt, stderr.txt: no leftovers
}

// Each end signal while a slow FIFO feeds the list: the program dies by it, its temporary file
// removed; one that was ignored when the program started (SIGHUP under nohup) stays ignored.
TEST_F(Batch, EndSignalsLeaveNoTemporaryFile) {
  const struct {
    const char* name;
    std::string setup, signal;
    int status;
    bool replaced;
  } cases[] = {
      {"SIGINT", "", "INT", 128 + 2, false},
      {"SIGTERM", "", "TERM", 128 + 15, false},
      {"SIGHUP", "", "HUP", 128 + 1, false},
      {"SIGQUIT", "", "QUIT", 128 + 3, false},
      {"SIGHUP ignored, as under nohup", "trap '' HUP; ", "HUP", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    write_file(dir / "out.tsv", "earlier results\n");
    // Job control, or the shell starts the program with SIGINT and SIGQUIT ignored; no core file.
    const scratch::Outcome r =
        shell("set -m; ulimit -c 0; mkfifo slow; (sleep 2; echo FeNi AC) >slow &\n" + c.setup +
              program() + " -o out.tsv slow & sleep 0.5; ls; kill -" + c.signal + " $!; wait $!");
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.out.find(".tmp-"), std::string::npos) << r.out;  // it was there at the signal
    EXPECT_EQ(read_file(dir / "out.tsv").starts_with("FORMULA\t"), c.replaced);
    for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// An output that is one of the inputs, by any name, is refused before anything is written.
TEST_F(Batch, RefusesToReplaceAnInput) {
  const std::string same = "hea-params: '{in}' and '{out}' are the same file: the results would "
                           "replace the ";
  const struct {
    const char* command;
    std::string input, output, what;
  } cases[] = {
      {"-o same.txt same.txt", "same.txt", "same.txt", "alloy list"},
      {"-o ./same.txt same.txt", "same.txt", "./same.txt", "alloy list"},
      {"-o link.txt same.txt", "same.txt", "link.txt", "alloy list"},
      {"-o hard.txt same.txt", "same.txt", "hard.txt", "alloy list"},
      {"-e el.txt -o el.txt same.txt", "el.txt", "el.txt", "element data file"},
      {"-m en.txt -o en.txt same.txt", "en.txt", "en.txt", "pair enthalpy matrix"},
      {"-o same.txt - <same.txt", "(standard input)", "same.txt", "alloy list"},
      {"same.txt >>same.txt", "same.txt", "(standard output)", "alloy list"},
      {"-o /dev/stdout same.txt >>same.txt", "same.txt", "/dev/stdout", "alloy list"},
  };
  const std::string list = "FeNi AC\n";
  const std::string elements = metal_fixture::element_file();
  const std::string enthalpy = metal_fixture::enthalpy_file();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    fs::remove_all(dir);
    fs::create_directories(dir);
    write_file(dir / "same.txt", list);
    write_file(dir / "el.txt", elements);
    write_file(dir / "en.txt", enthalpy);
    fs::create_symlink("same.txt", dir / "link.txt");
    fs::create_hard_link(dir / "same.txt", dir / "hard.txt");
    const scratch::Outcome r = run(c.command);
    EXPECT_EQ(r.status, 1);
    std::string message = same + c.what + "\n";
    message.replace(message.find("{in}"), 4, c.input);
    message.replace(message.find("{out}"), 5, c.output);
    EXPECT_EQ(r.err, message);
    EXPECT_EQ(read_file(dir / "same.txt"), list);
    EXPECT_EQ(read_file(dir / "el.txt"), elements);
    EXPECT_EQ(read_file(dir / "en.txt"), enthalpy);
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  }
}

// A path that is the file standard output or error already is goes through that descriptor, as
// "-" does: under ">>" the log keeps what it held.
TEST_F(Batch, WritesIntoTheFileOfStandardOutputOrError) {
  with_list("FeNi AC\n");
  const std::string table = run("list.txt").out;
  ASSERT_TRUE(table.starts_with("FORMULA\t"));
  const struct {
    const char* command;
    std::string log;
  } cases[] = {
      {"-o /dev/stdout list.txt >>log.txt", "old\n" + table},
      {"-o /dev/stderr list.txt 2>>log.txt", "old\n" + table},
      {"-o /dev/fd/1 list.txt >>log.txt", "old\n" + table},
      {"-o log-link.txt list.txt >>log.txt", "old\n" + table},
      {"-o /dev/stdout list.txt 1<>log.txt", table},  // written from the start, in place
      {"-o log.txt list.txt", table},                 // an ordinary file: replaced
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    write_file(dir / "log.txt", "old\n");
    fs::remove(dir / "log-link.txt");
    fs::create_symlink("log.txt", dir / "log-link.txt");
    const scratch::Outcome r = run(c.command);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir / "log.txt"), c.log);
    EXPECT_TRUE(fs::is_symlink(dir / "log-link.txt"));
  }
}

// What no input should cause, but a machine can: threads that cannot start within a memory limit.
// The run ends with a message and status 1, its temporary file removed, an earlier file kept.
TEST_F(Batch, FailureOfTheMachineEndsTheRunCleanly) {
  if (scratch::kAddressSanitizer) GTEST_SKIP() << "no memory limit under AddressSanitizer";
  with_list("AlCoCrFeNi AC BCC Ref1\n");
  write_file(dir / "out.tsv", "earlier results\n");
  const scratch::Outcome r = shell("ulimit -v 1000000; " + program() + " -j 4000 -o out.tsv list.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("hea-params: the run stops here: ")) << r.err;
  EXPECT_EQ(read_file(dir / "out.tsv"), "earlier results\n");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 5);  // out.tsv, list.txt, command.sh, stdout.txt, stderr.txt
}

TEST_F(Batch, WritesThroughLinksAndIntoDevices) {
  with_list("AlCoCrFeNi AC BCC Ref1");
  write_file(dir / "real.tsv", "old");
  fs::create_symlink("real.tsv", dir / "link.tsv");
  EXPECT_EQ(run("-o link.tsv list.txt").status, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "link.tsv"));
  EXPECT_EQ(read_file(dir / "real.tsv").substr(0, 8), "FORMULA\t");
  EXPECT_EQ(run("-o /dev/null list.txt").status, 0);
}

}  // namespace
