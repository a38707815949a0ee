// Hostile inputs end to end: the built program's interactive run in a scratch folder on binary,
// huge, damaged and oddly placed input files, and on results files that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "metal_fixture.h"
#include "scratch_folder.h"

namespace {

using scratch::read_file;
using scratch::write_file;
namespace fs = scratch::fs;
using namespace std::string_literals;

constexpr std::string_view kHeader =
    "WZOR\tVEC\tDELTA\tCHI\tENTROPIA\tT_TOPNIENIA\tENTALPIA\tOMEGA\t"
    "WARUNKI_PRZETWARZANIA\tSTRUKTURA\tZRODLO\r\n";
constexpr std::string_view kPrompt = "Wcisnij ENTER by zapisac i wyjsc.\n";
// The seven numbers of some rows: a malformed formula; a single unknown symbol (all its data 0);
// AlCoCrFeNi with the metals of metal_fixture.h.
constexpr std::string_view kNan7 = "nan\tnan\tnan\tnan\tnan\tnan\tnan";
constexpr std::string_view kUnknownAlone =
    "0.000000\tnan\t0.000000\t-0.000000\t0.000000\t0.000000\tnan";
constexpr std::string_view kAlCoCrFeNi =
    "7.200000\t5.777890\t0.120565\t13.381607\t1684.094000\t-12.320000\t1.829211";
constexpr std::string_view kEmptyRow =
    "\t0.000000\t0.000000\t0.000000\t-0.000000\t0.000000\t0.000000\tnan\t\t\t\t\r\n";

// A results row: the formula, the seven numbers, the three words (tab-separated), each entry
// followed by a tab, and CR LF.
std::string row(std::string_view formula, std::string_view numbers, std::string_view words) {
  std::string text(formula);
  (((text += '\t') += numbers) += '\t') += words;
  return text + "\t\r\n";
}

struct Result {
  int status;
  std::string out, err, results;
  bool has_results;
};

class HostileInput : public scratch::Folder {
 protected:
  void with_data() {
    write_file(dir / "dane_metali.txt", metal_fixture::element_file());
    write_file(dir / "enthalpy_table.txt", metal_fixture::enthalpy_file());
  }
  void with_list(const std::string& text) { write_file(dir / "lista_do_przeliczenia.txt", text); }

  // The interactive run, bounded in time: a hang shows as status 124. setup is shell text run
  // before it (a limit, a writer in the background, which is waited for), console where its
  // standard output goes. Its messages are in Polish, through the program's catalogue, as the
  // interactive run's users read them.
  Result run(const std::string& setup = "", const std::string& console = "") {
    const scratch::Outcome o =
        shell("export LC_ALL=C.UTF-8 LANGUAGE=pl; " + setup + "timeout 20 " + program() +
              " </dev/null" + console + "; status=$?; wait; exit $status");
    const bool file = fs::is_regular_file(dir / "wyniki.txt");
    return {o.status, o.out, o.err, file ? read_file(dir / "wyniki.txt") : "", file};
  }
};

// Every warning is one line "hea-params: ..." of printable bytes, whatever the input held.
void expect_clean_warnings(const std::string& err) {
  std::size_t start = 0;
  while (start < err.size()) {
    const std::size_t end = err.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "unterminated warning";
    const std::string_view line(err.data() + start, end - start);
    EXPECT_TRUE(line.starts_with("hea-params: ")) << line;
    EXPECT_LT(line.size(), 400u) << line;
    for (char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << line;
    start = end + 1;
  }
}

// The rows of a results file, without the header; each must be eleven tab-terminated entries.
std::vector<std::string_view> rows_of(const std::string& results) {
  EXPECT_TRUE(results.starts_with(kHeader));
  std::vector<std::string_view> rows;
  for (std::size_t at = kHeader.size(); at < results.size();) {
    const std::size_t end = results.find("\r\n", at);
    if (end == std::string::npos) break;
    rows.emplace_back(results.data() + at, end + 2 - at);
    at = end + 2;
  }
  return rows;
}

std::size_t count_tabs(std::string_view row) { return std::count(row.begin(), row.end(), '\t'); }

// The seven numbers of a row, parsed.
std::vector<double> numbers_of(std::string_view row) {
  std::vector<double> numbers;
  std::size_t at = row.find('\t') + 1;
  for (int k = 0; k < 7; ++k) {
    const std::size_t end = row.find('\t', at);
    numbers.push_back(std::strtod(std::string(row.substr(at, end - at)).c_str(), nullptr));
    at = end + 1;
  }
  return numbers;
}

// The formula of a list line: its first word, as the program splits lines (white space as the
// classic locale knows it).
std::string_view first_word(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::size_t start = 0;
  while (start < line.size() && blank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !blank(line[end])) ++end;
  return line.substr(start, end - start);
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t k = 0; k < times; ++k) text += piece;
  return text;
}

// The console lines of the empty last line that a final line break leaves.
std::string echo_of_empty_line() {
  return "Pobrana linijka: \nProcessing Condition: \nStruktura: \nReferences: \nPo obrobce: \n\n";
}

// ---- the alloy list -----------------------------------------------------------------------

TEST_F(HostileInput, RandomBytesAsTheList) {
  with_data();
  std::mt19937 random(2024);
  std::string list(256 * 1024, '\0');
  for (char& c : list) c = static_cast<char>(random() & 0xFF);
  with_list(list);
  const Result r = run();
  EXPECT_EQ(r.status, 0);
  const auto rows = rows_of(r.results);
  EXPECT_EQ(rows.size(), std::count(list.begin(), list.end(), '\n') + 1u);
  std::size_t line_start = 0;
  for (std::string_view row : rows) {  // row k holds line k's formula as written
    const std::size_t line_end = std::min(list.find('\n', line_start), list.size());
    const std::string_view line(list.data() + line_start, line_end - line_start);
    ASSERT_EQ(count_tabs(row), 11u) << row;
    ASSERT_TRUE(row.starts_with(std::string(first_word(line)) + '\t')) << row;
    line_start = line_end + 1;
  }
  expect_clean_warnings(r.err);
  EXPECT_TRUE(r.out.ends_with(kPrompt));
}

TEST_F(HostileInput, OddLines) {
  with_data();
  const std::string huge_count = "Fe1" + std::string(308, '0') + "Ni1";
  const std::string beyond_double = "Fe" + std::string(400, '9') + "Ni";
  const std::string not_a_count = "nie jest liczba dziesietna; wyniki stopu to nan\n";
  const struct {
    const char* name;
    std::string list, rows, err;
  } cases[] = {
      {"NUL bytes inside a line", "Fe\0Ni AC\0X BCC\nAlCoCrFeNi AC BCC R\0f"s,
       row("Fe\0Ni"s, kNan7, "AC\0X\tBCC\t"s) + row("AlCoCrFeNi", kAlCoCrFeNi, "AC\tBCC\tR\0f"s),
       "hea-params: lista_do_przeliczenia.txt:1: wzor 'Fe?Ni': liczba atomow '?Ni' " +
           not_a_count},
      {"invalid UTF-8 and Latin-2 bytes",
       "Al\xC3\x28" "Co AC\n\xA3\xF3" "dz\nFe\xC5\x81 X\nAlCoCrFeNi AC BCC \xA3\xF3" "d\xBC",
       row("Al\xC3\x28" "Co", kNan7, "AC\t\t") + row("\xA3\xF3" "dz", kUnknownAlone, "\t\t") +
           row("Fe\xC5\x81", kNan7, "X\t\t") +
           row("AlCoCrFeNi", kAlCoCrFeNi, "AC\tBCC\t\xA3\xF3" "d\xBC"),
       // 0x28 after the broken sequence is a bracket
       "hea-params: lista_do_przeliczenia.txt:1: wzor 'Al\xC3(Co': nawiasy nie sa czytane "
       "('\xC3(Co'): wpisz kazdy pierwiastek z wlasna liczba atomow, np. Fe2Ni2Al zamiast "
       "(FeNi)2Al; wyniki stopu to nan\n"
       "hea-params: lista_do_przeliczenia.txt:2: wzor '\xA3\xF3" "dz': nieznany symbol "
       "pierwiastka '\xA3\xF3" "dz'; liczy sie z zerami\n"
       "hea-params: lista_do_przeliczenia.txt:3: wzor 'Fe\xC5\x81': liczba atomow '\xC5\x81' " +
           not_a_count},
      {"a count of 1e308 written out", huge_count + " AC",
       row(huge_count,
           "8.000000\t0.201045\t0.040000\t0.000000\t1811.000000\t-0.000000\t1334.839060",
           "AC\t\t"),
       ""},
      {"1e308 with an exponent: 'e' reads as a symbol", "Fe1e308Ni",
       row("Fe1e308Ni",
           "0.058065\t99.757774\t1.243651\t0.361188\t11.416129\t-0.000083\t49.531916", "\t\t"),
       "hea-params: lista_do_przeliczenia.txt:1: wzor 'Fe1e308Ni': nieznany symbol pierwiastka "
       "'e'; liczy sie z zerami\n"},
      {"counts of 0", "Fe0Ni0 AC", row("Fe0Ni0", kNan7, "AC\t\t"),
       "hea-params: lista_do_przeliczenia.txt:1: wzor 'Fe0Ni0': liczba atomow 0 dla 'Fe', 'Ni': "
       "skladnik wchodzi z udzialem 0 (entropia i omega to nan, delta i chi nadal go licza); "
       "pomin nieobecny pierwiastek\n"},
      {"counts of -1 and 1", "Fe-1Ni1 AC",
       row("Fe-1Ni1", "nan\tnan\tnan\tnan\tnan\tinf\tnan", "AC\t\t"),
       "hea-params: lista_do_przeliczenia.txt:1: wzor 'Fe-1Ni1': ujemna liczba atomow dla 'Fe': "
       "ulamek molowy ponizej 0 nie ma sensu fizycznego; policzono jak zapisano\n"},
      {"a 400-digit count", beyond_double + " AC", row(beyond_double, kNan7, "AC\t\t"),
       "hea-params: lista_do_przeliczenia.txt:1: wzor 'Fe" + std::string(58, '9') +
           "...': liczba atomow '" + std::string(40, '9') +
           "...' jest poza zakresem liczb double; wyniki stopu to nan\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    with_list(c.list);
    const Result r = run();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.results, std::string(kHeader) + c.rows);
    EXPECT_EQ(r.err, c.err);
  }
}

// The console lines of one list line.
std::string echo_of(std::string_view line, std::string_view condition, std::string_view structure,
                    std::string_view source, std::string_view normalised) {
  std::string text;
  for (const auto& [label, value] : {std::pair{"Pobrana linijka: ", line},
                                     {"Processing Condition: ", condition},
                                     {"Struktura: ", structure},
                                     {"References: ", source},
                                     {"Po obrobce: ", normalised}})
    ((text += label) += value) += '\n';
  return text + '\n';
}

// Lines past the limit of 1 MiB before the line feed: one unknown symbol of 50 MB, a million
// components, 50 MB after the four words. Each is read past; its row keeps the words within the
// limit and is nan, with one warning, and the echo shows the bytes kept. Within the limit, half a
// million components are refused at once, whatever their number.
TEST_F(HostileInput, FiftyMegabyteLines) {
  with_data();
  const std::size_t limit = 1u << 20;
  const std::string x(50'000'000, 'x'), fe = repeated("Fe", 1'000'000);
  const std::string half = repeated("Fe", 500'000), words = "AlCoCrFeNi AC BCC R50";
  const std::string shown = "hea-params: lista_do_przeliczenia.txt:1: wzor '";
  const std::string cut = "': linijka ma wiecej niz 1048576 bajtow: czytane jest tylko pierwsze "
                          "1048576 bajtow, a wyniki stopu to nan\n";
  const std::string kept_x = x.substr(0, limit), kept_fe = fe.substr(0, limit);
  const struct {
    const char* name;
    std::string line, row, echo, err;
  } cases[] = {
      {"one symbol", x + " AC BCC R50", row(kept_x, kNan7, "\t\t"),
       echo_of(kept_x, "", "", "", kept_x + " 1"),
       shown + std::string(60, 'x') + "..." + cut},
      {"a million components", fe + " AC BCC R50", row(kept_fe, kNan7, "\t\t"),
       echo_of(kept_fe, "", "", "", repeated("Fe 1 ", limit / 2 - 1) + "Fe 1"),
       shown + repeated("Fe", 30) + "..." + cut},
      {"50 MB after the four words", words + " " + x, row("AlCoCrFeNi", kNan7, "AC\tBCC\tR50"),
       echo_of((words + " " + x).substr(0, limit), "AC", "BCC", "R50", "Al 1 Co 1 Cr 1 Fe 1 Ni 1"),
       shown + "AlCoCrFeNi" + cut},
      {"half a million components", half + " AC BCC R50", row(half, kNan7, "AC\tBCC\tR50"),
       echo_of(half + " AC BCC R50", "AC", "BCC", "R50", repeated("Fe 1 ", 499'999) + "Fe 1"),
       shown + repeated("Fe", 30) + "...': wiecej niz 1000 skladnikow (entalpia par bylaby "
       "liczona zbyt dlugo); wyniki stopu to nan\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    with_list(c.line);
    const Result r = run();
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.results == std::string(kHeader) + c.row) << r.results.size() << " bytes";
    EXPECT_TRUE(r.out == c.echo + std::string(kPrompt)) << r.out.size() << " bytes";
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(HostileInput, MillionEmptyLines) {
  with_data();
  with_list(std::string(1'000'000, '\n'));
  const Result r = run();
  EXPECT_EQ(r.status, 0);
  const std::string rows = repeated(kEmptyRow, 1'000'001);  // the final line break adds one
  EXPECT_TRUE(r.results == std::string(kHeader) + rows) << r.results.size() << " bytes";
  const std::string echo = repeated(echo_of_empty_line(), 1'000'001);
  EXPECT_TRUE(r.out == echo + std::string(kPrompt)) << r.out.size() << " bytes";
  EXPECT_EQ(r.err, "");
}

// Long formulas repeat the twelve metals of the table. Up to the limit of 1000 components every
// parameter but the entropy is then that of the equiatomic twelve-metal alloy, and the entropy is
// R ln n. Past it the formula is refused at once: its pair sum grows with n^2, and 100,000
// components took 6 s (23 s with the sanitizers) before the limit.
TEST_F(HostileInput, FormulaOfManyComponents) {
  with_data();
  const std::string twelve = "AlCoCrFeNiMnCuTiVNbMoZr";
  const std::string most = repeated(twelve, 83), past = repeated(twelve, 84);  // 996, 1008
  const std::string huge = repeated(twelve, 8334);                            // 100,008
  with_list(most + " AC\n" + twelve + " AC\n" + past + " AC\n" + huge + " AC");
  const Result r = run();
  EXPECT_EQ(r.status, 0);
  const auto rows = rows_of(r.results);
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<double> many = numbers_of(rows[0]), few = numbers_of(rows[1]);
  for (int column : {0, 1, 2, 4, 5}) {
    SCOPED_TRACE(column);
    EXPECT_NEAR(many[column], few[column], 1e-9 * std::fabs(few[column]) + 2e-6);
  }
  EXPECT_NEAR(many[3], 8.3144598 * std::log(996.0), 2e-6);
  EXPECT_EQ(rows[2], row(past, kNan7, "AC\t\t"));
  EXPECT_EQ(rows[3], row(huge, kNan7, "AC\t\t"));
  const std::string shown = "AlCoCrFeNiMnCuTiVNbMoZrAlCoCrFeNiMnCuTiVNbMoZrAlCoCrFeNiMnCu...";
  const std::string refused =
      "': wiecej niz 1000 skladnikow (entalpia par bylaby liczona zbyt dlugo); wyniki stopu to "
      "nan\n";
  EXPECT_EQ(r.err, "hea-params: lista_do_przeliczenia.txt:1: wzor '" + shown +
                       "': symbol 'Al', 'Co', 'Cr', 'Fe', 'Ni' (i 7 innych) wystepuje wiecej niz "
                       "raz; kazde wystapienie to osobny skladnik\n"
                       "hea-params: lista_do_przeliczenia.txt:3: wzor '" + shown + refused +
                       "hea-params: lista_do_przeliczenia.txt:4: wzor '" + shown + refused);
}

// ---- the data files -----------------------------------------------------------------------

// The matrix text with entry [i][j] replaced by word (the fixture writes "value " per entry).
std::string with_entry(std::string text, int i, int j, const std::string& word) {
  std::size_t at = 0;
  for (int line = 0; line < i; ++line) at = text.find('\n', at) + 1;
  for (int column = 0; column < j; ++column) at = text.find(' ', at) + 1;
  return text.replace(at, text.find(' ', at) - at, word);
}

// The text with its placeholder {1} filled.
std::string hea_fill(std::string text, const std::string& value) {
  return text.replace(text.find("{1}"), 3, value);
}

std::string first_rows(const std::string& text, int rows) {
  std::size_t at = 0;
  for (int line = 0; line < rows; ++line) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

TEST_F(HostileInput, DamagedDataFiles) {
  const std::string elements = metal_fixture::element_file();
  const std::string matrix = metal_fixture::enthalpy_file();
  std::string comma_elements = elements;
  std::replace(comma_elements.begin(), comma_elements.end(), '.', ',');
  std::string typo_elements = elements;
  typo_elements.replace(typo_elements.find("10 1728"), 2, "1O");  // letter O for a zero
  const std::string records = "hea-params: dane_metali.txt: rekord ";
  const std::string repeat = "; kolejne rekordy powtarzaja ostatnie wartosci\n";
  const std::string pairs = "hea-params: enthalpy_table.txt: liczba ";
  const std::string zero = "; dalsze pary maja entalpie 0\n";
  const std::string formula = "hea-params: lista_do_przeliczenia.txt:1: wzor 'AlCoCrFeNi': ";
  const std::string unknown = formula + "nieznany symbol pierwiastka ";
  const std::string zeros = "; liczy sie z zerami\n";
  const struct {
    const char* name;
    std::string elements, matrix, numbers, err;
  } cases[] = {
      {"empty element file", "", matrix,
       "0.000000\tnan\t0.000000\t13.381607\t0.000000\t0.000000\tnan",
       records + "1: plik konczy sie przed koncem danych" + repeat + unknown +
           "'Al', 'Co', 'Cr', 'Fe', 'Ni'" + zeros},
      // Cr gets its radius and keeps Co's other values; every later record repeats it
      {"truncated element file", elements.substr(0, elements.find("Cr 24 1.2") + 9), matrix,
       "4.200000\t82.251150\t0.882442\t13.381607\t893.894000\t-5.280000\t2.265481",
       records + "3: plik konczy sie przed koncem danych" + repeat + unknown + "'Fe', 'Ni'" +
           zeros},
      // "1,432" reads as 1, then ',432' fails: every record is Al 13 1 0 0 0
      {"comma decimals in the element file", comma_elements, matrix,
       "0.000000\t200.000000\t0.000000\t13.381607\t0.000000\t0.000000\tnan",
       records + "1: slowo ',432' nie jest liczba" + repeat + formula +
           "pierwiastek 'Al' nie ma danych (elektroujemnosc, temperatura topnienia = 0); wynik "
           "opiera sie na zerze\n" +
           unknown + "'Co', 'Cr', 'Fe', 'Ni'" + zeros},
      // Ni's VEC reads as 1, its melting temperature as 0
      {"a letter in the element file", typo_elements, matrix,
       "5.400000\t5.777890\t0.120565\t13.381607\t1338.494000\t-12.320000\t1.453831",
       records + "5: slowo 'O' nie jest liczba" + repeat + formula +
           "pierwiastek 'Ni' nie ma danych (temperatura topnienia = 0); wynik opiera sie na "
           "zerze\n"},
      {"empty enthalpy file", elements, "",
       "7.200000\t5.777890\t0.120565\t13.381607\t1684.094000\t0.000000\tinf",
       pairs + "1 (wiersz 0, kolumna 0): plik konczy sie przed koncem danych" + zero},
      // AlCoCrFeNi's pairs all come from rows 13 to 27: Al's row is left, the rest is 0
      {"truncated enthalpy file", elements, first_rows(matrix, 20),
       "7.200000\t5.777890\t0.120565\t13.381607\t1684.094000\t-9.920000\t2.271762",
       pairs + "1821 (wiersz 20, kolumna 0): plik konczy sie przed koncem danych" + zero},
      {"a comma decimal in the enthalpy file", elements, with_entry(matrix, 13, 26, "-11,5"),
       "7.200000\t5.777890\t0.120565\t13.381607\t1684.094000\t-3.360000\t6.707108",
       pairs + "1211 (wiersz 13, kolumna 27): slowo ',5' nie jest liczba" + zero},
      {"a letter in the enthalpy file", elements, with_entry(matrix, 24, 26, "x"),
       "7.200000\t5.777890\t0.120565\t13.381607\t1684.094000\t-9.920000\t2.271762",
       pairs + "2211 (wiersz 24, kolumna 26): slowo 'x' nie jest liczba" + zero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir / "dane_metali.txt", c.elements);
    write_file(dir / "enthalpy_table.txt", c.matrix);
    with_list("AlCoCrFeNi AC BCC R");
    const Result r = run();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.results, std::string(kHeader) + row("AlCoCrFeNi", c.numbers, "AC\tBCC\tR"));
    EXPECT_EQ(r.err, c.err);
  }
}

// Data files past their limits (4 MiB of element file, 16 MiB of matrix, words of 4096 bytes)
// read as if they ended before the word at fault, and the warning blames the limit; /dev/zero as
// either file is one endless word. Past the last value read, nothing counts.
TEST_F(HostileInput, DataFilesPastTheirLimits) {
  const std::string elements = metal_fixture::element_file();
  const std::string matrix = metal_fixture::enthalpy_file();
  const std::string before_cr = elements.substr(0, elements.find("Cr 24"));
  const std::string rows = first_rows(matrix, 20);
  const std::string records = "hea-params: dane_metali.txt: rekord ";
  const std::string repeat = "; kolejne rekordy powtarzaja ostatnie wartosci\n";
  const std::string pairs = "hea-params: enthalpy_table.txt: liczba ";
  const std::string zero = "; dalsze pary maja entalpie 0\n";
  const std::string larger = ": plik ma wiecej niz {1} bajtow, o wiele wiecej niz jakakolwiek "
                             "tabela; dalsza czesc nie jest czytana";
  const std::string nul_word = ": slowo '" + std::string(40, '?') + "...' ma wiecej niz 4096 bajtow";
  const struct {
    const char* name;
    std::string setup, elements, matrix;
    std::string cut_elements, cut_matrix;  // the files as they end where the reading stops
    std::string err;                       // the data file's warning
  } cases[] = {
      {"element file past 4 MiB", "", before_cr + std::string(4u << 20, ' ') + elements.substr(
       before_cr.size()), matrix, before_cr, matrix,
       records + "3" + hea_fill(larger, "4194304") + repeat},
      {"a word of 5000 bytes in the element file", "", before_cr + std::string(5000, '1') + " " +
       elements.substr(before_cr.size()), matrix, before_cr, matrix,
       records + "3: slowo '" + std::string(40, '1') + "...' ma wiecej niz 4096 bajtow" + repeat},
      {"element file is /dev/zero", "ln -sf /dev/zero dane_metali.txt && ", "", matrix, "", matrix,
       records + "1" + nul_word + repeat},
      {"matrix past 16 MiB", "", elements, rows + std::string(16u << 20, '\n') +
       matrix.substr(rows.size()), elements, rows,
       pairs + "1821 (wiersz 20, kolumna 0)" + hea_fill(larger, "16777216") + zero},
      {"matrix is /dev/zero", "ln -sf /dev/zero enthalpy_table.txt && ", elements, "", elements,
       "", pairs + "1 (wiersz 0, kolumna 0)" + nul_word + zero},
      {"5 MB after the 93rd record", "", elements + std::string(5'000'000, 'x'), matrix, elements,
       matrix, ""},
  };
  with_list("AlCoCrFeNi AC BCC R");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "dane_metali.txt");  // a link to /dev/zero of the case before
    fs::remove(dir / "enthalpy_table.txt");
    write_file(dir / "dane_metali.txt", c.cut_elements);
    write_file(dir / "enthalpy_table.txt", c.cut_matrix);
    const Result cut = run();
    write_file(dir / "dane_metali.txt", c.elements);
    write_file(dir / "enthalpy_table.txt", c.matrix);
    const Result r = run(c.setup);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.results, cut.results);
    // the same warnings, but the first: the file does not end there, a limit is reached
    EXPECT_EQ(r.err, c.err.empty() ? cut.err : c.err + cut.err.substr(cut.err.find('\n') + 1));
  }
}

// ---- where the files are ------------------------------------------------------------------

TEST_F(HostileInput, InputsThatAreNotFiles) {
  const std::string list = "AlCoCrFeNi AC BCC R";
  const std::string echo =
      "Pobrana linijka: AlCoCrFeNi AC BCC R\nProcessing Condition: AC\nStruktura: BCC\n"
      "References: R\nPo obrobce: Al 1 Co 1 Cr 1 Fe 1 Ni 1\n\n";
  const std::string lines = repeated(list + "\n", 20'000);  // more than a pipe holds at once
  const struct {
    const char* name;
    const char* folder;  // the input that is a folder, if any
    std::string setup, out, rows, err;
  } cases[] = {
      {"element file is a folder", "dane_metali.txt", "",
       "Nie udalo sie otworzyc pliku z danymi pierwiastkow!\n" + echo,
       row("AlCoCrFeNi", "0.000000\tnan\t0.000000\t13.381607\t0.000000\t0.000000\tnan",
           "AC\tBCC\tR"),
       "hea-params: lista_do_przeliczenia.txt:1: wzor 'AlCoCrFeNi': nieznany symbol pierwiastka "
       "'Al', 'Co', 'Cr', 'Fe', 'Ni'; liczy sie z zerami\n"},
      {"enthalpy file is a folder", "enthalpy_table.txt", "", echo,
       row("AlCoCrFeNi",
           "7.200000\t5.777890\t0.120565\t13.381607\t1684.094000\t0.000000\tinf", "AC\tBCC\tR"),
       "hea-params: enthalpy_table.txt: nie udalo sie otworzyc pliku; entalpia mieszania kazdego "
       "stopu wyniesie 0\n"},
      {"list is a folder", "lista_do_przeliczenia.txt", "", "", "",
       "hea-params: lista_do_przeliczenia.txt: nie udalo sie otworzyc listy stopow; wyniki beda "
       "bez wierszy\n"},
      {"list is a FIFO fed by another process", nullptr,
       "rm lista_do_przeliczenia.txt && mkfifo lista_do_przeliczenia.txt\n"
       "timeout 20 sh -c 'cat feed.txt >lista_do_przeliczenia.txt' &\n",
       repeated(echo, 20'000) + echo_of_empty_line(),
       repeated(row("AlCoCrFeNi", kAlCoCrFeNi, "AC\tBCC\tR"), 20'000) + std::string(kEmptyRow),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    with_data();
    with_list(list);
    write_file(dir / "feed.txt", lines);
    if (c.folder) {
      fs::remove(dir / c.folder);
      fs::create_directory(dir / c.folder);
    }
    const Result r = run(c.setup);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == c.out + std::string(kPrompt)) << r.out.substr(0, 2000);
    EXPECT_TRUE(r.results == std::string(kHeader) + c.rows) << r.results.substr(0, 2000);
    EXPECT_EQ(r.err, c.err);
  }
}

// ---- the results file ---------------------------------------------------------------------

// More faults than wyniki.txt being a folder or on a full device (end_to_end_test.cpp). CI runs
// as root, so they come from the file system and the limits, not from permission bits. The table
// goes to a temporary file first, so an earlier wyniki.txt stays whole whatever fails.
TEST_F(HostileInput, ResultsThatCannotBeWritten) {
  with_data();
  with_list(repeated("AlCoCrFeNi AC BCC R\n", 3000));  // about 250 kB of results
  const std::string cannot = "hea-params: wyniki.txt: cannot ";
  const std::string english = "export LANGUAGE=; ";  // the system's texts of errno are English
  const std::string earlier = std::string(kHeader) + row("AlCoCrFeNi", kAlCoCrFeNi, "AC\tBCC\tR");
  const struct {
    const char* name;
    std::string earlier, setup, console;
    int status;
    std::string err;
  } cases[] = {
      {"a link into a missing folder", "", english + "ln -s missing/wyniki.txt wyniki.txt && ", "",
       1, cannot + "create the results file: No such file or directory\n"},
      {"a file size limit", "", english + "ulimit -f 64 && ", " >/dev/null", 1,
       cannot + "write the whole results file: File too large\n"},
      {"a file size limit and an earlier file", earlier, english + "ulimit -f 64 && ",
       " >/dev/null", 1, cannot + "write the whole results file: File too large\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "wyniki.txt");
    if (!c.earlier.empty()) write_file(dir / "wyniki.txt", c.earlier);
    const Result r = run(c.setup, c.console);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.results, c.earlier);
    for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// The rows of the interactive run are kept until the key: a list too long for the memory left
// ends the run with a message and status 1, and an earlier wyniki.txt stays as it was.
TEST_F(HostileInput, ListLongerThanTheMemory) {
  if (scratch::kAddressSanitizer) GTEST_SKIP() << "no memory limit under AddressSanitizer";
  with_data();
  with_list(repeated("Fe\n", 3'000'000));
  write_file(dir / "wyniki.txt", "earlier results\n");
  const Result r = run("ulimit -v 150000; ", " >/dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "hea-params: za malo pamieci; przebieg przerwany\n");
  EXPECT_EQ(r.results, "earlier results\n");
}

// Written in place into what is not a plain file: a FIFO with a reader, a full console.
TEST_F(HostileInput, ResultsIntoAFifoAndConsoleOnAFullDevice) {
  with_data();
  with_list("AlCoCrFeNi AC BCC R");
  const std::string table = std::string(kHeader) + row("AlCoCrFeNi", kAlCoCrFeNi, "AC\tBCC\tR");
  Result r = run("mkfifo wyniki.txt\ntimeout 20 cat wyniki.txt >copy.txt &\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file(dir / "copy.txt"), table);
  fs::remove(dir / "wyniki.txt");
  r = run("", " >/dev/full");  // the console transcript is lost; the table is what counts
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.results, table);
}

}  // namespace
