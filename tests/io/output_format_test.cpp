// Tests of the output formats: tsv a plain table, wyniki as "wyniki.txt", csv quoting, jsonl
// numbers and nulls.
#include "hea/row_builder.h"
#include "hea/output_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace hea {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string row(OutputFormat format, const LineFields& f, const Parameters& p,
                const std::vector<int>& columns = default_columns()) {
  std::string out;
  TableWriter(format, columns).append_row(out, make_row(f, p));
  return out;
}

const Parameters kCantor{8, 1.466344, 0.138362, 13.381607, 1801.2, -4.16, 5.793978};
const Parameters kOdd{-0.0, kNan, 0, -kNan, 1e20, kInf, -kInf};

TEST(OutputFormat, Headers) {
  const struct {
    OutputFormat format;
    std::string header;
  } cases[] = {
      {OutputFormat::tsv,
       "WZOR\tVEC\tDELTA\tCHI\tENTROPIA\tT_TOPNIENIA\tENTALPIA\tOMEGA\t"
       "WARUNKI_PRZETWARZANIA\tSTRUKTURA\tZRODLO\n"},
      {OutputFormat::wyniki,
       "WZOR\tVEC\tDELTA\tCHI\tENTROPIA\tT_TOPNIENIA\tENTALPIA\tOMEGA\t"
       "WARUNKI_PRZETWARZANIA\tSTRUKTURA\tZRODLO\r\n"},
      {OutputFormat::csv,
       "WZOR,VEC,DELTA,CHI,ENTROPIA,T_TOPNIENIA,ENTALPIA,OMEGA,WARUNKI_PRZETWARZANIA,STRUKTURA,"
       "ZRODLO\r\n"},
      {OutputFormat::jsonl, ""},
  };
  for (const auto& c : cases) {
    std::string out;
    TableWriter(c.format, default_columns()).append_header(out);
    EXPECT_EQ(out, c.header);
  }
}

TEST(OutputFormat, Rows) {
  const struct {
    const char* name;
    OutputFormat format;
    LineFields fields;
    Parameters p;
    std::string expected;
  } cases[] = {
      {"wyniki", OutputFormat::wyniki, {"CoCrFeMnNi", "HOM", "FCC", "Ref2"}, kCantor,
       "CoCrFeMnNi\t8.000000\t1.466344\t0.138362\t13.381607\t1801.200000\t-4.160000\t5.793978\t"
       "HOM\tFCC\tRef2\t\r\n"},
      // a plain table: as many fields as the header, empty words kept as empty fields
      {"tsv", OutputFormat::tsv, {"CoCrFeMnNi", "", "FCC", ""}, kOdd,
       "CoCrFeMnNi\t-0.000000\tnan\t0.000000\tnan\t100000000000000000000.000000\tinf\t-inf\t"
       "\tFCC\t\n"},
      {"csv", OutputFormat::csv, {"CoCrFeMnNi", "HOM", "FCC", "Ref2"}, kCantor,
       "CoCrFeMnNi,8.000000,1.466344,0.138362,13.381607,1801.200000,-4.160000,5.793978,"
       "HOM,FCC,Ref2\r\n"},
      {"csv quoting", OutputFormat::csv, {"Fe,Ni", "say\"x\"", "", "R"}, kOdd,
       "\"Fe,Ni\",-0.000000,nan,0.000000,nan,100000000000000000000.000000,inf,-inf,"
       "\"say\"\"x\"\"\",,R\r\n"},
      {"jsonl", OutputFormat::jsonl, {"CoCrFeMnNi", "HOM", "FCC", "Ref2"}, kCantor,
       "{\"WZOR\":\"CoCrFeMnNi\",\"VEC\":8.000000,\"DELTA\":1.466344,\"CHI\":0.138362,"
       "\"ENTROPIA\":13.381607,\"T_TOPNIENIA\":1801.200000,\"ENTALPIA\":-4.160000,"
       "\"OMEGA\":5.793978,\"WARUNKI_PRZETWARZANIA\":\"HOM\",\"STRUKTURA\":\"FCC\","
       "\"ZRODLO\":\"Ref2\"}\n"},
      {"jsonl null and escapes", OutputFormat::jsonl,
       {"a\"b\\c\x01", "\xC5\xBC\xC3", "", "\xF0\x9F\x98\x80"}, kOdd,
       "{\"WZOR\":\"a\\\"b\\\\c\\u0001\",\"VEC\":-0.000000,\"DELTA\":null,\"CHI\":0.000000,"
       "\"ENTROPIA\":null,\"T_TOPNIENIA\":100000000000000000000.000000,\"ENTALPIA\":null,"
       "\"OMEGA\":null,\"WARUNKI_PRZETWARZANIA\":\"\xC5\xBC\\ufffd\",\"STRUKTURA\":\"\","
       "\"ZRODLO\":\"\xF0\x9F\x98\x80\"}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(row(c.format, c.fields, c.p), c.expected);
  }
}

TEST(OutputFormat, JsonlTurnsInvalidUtf8IntoReplacementCharacters) {
  const struct {
    std::string text, json;
  } cases[] = {
      {"\xC0\xAF", "\"\\ufffd\\ufffd\""},          // overlong
      {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // surrogate
      {"\xB1\xEA", "\"\\ufffd\\ufffd\""},          // Latin-2 bytes
      {"Fe\xE2\x82", "\"Fe\\ufffd\\ufffd\""},     // cut short
      {"\xC3\xA9", "\"\xC3\xA9\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string out = row(OutputFormat::jsonl, {c.text, "", "", ""}, kCantor);
    EXPECT_EQ(out.substr(8, c.json.size()), c.json);
  }
}

// Any choice of columns, in any order, in every format; a long field bypasses the row buffer.
TEST(OutputFormat, ChosenColumns) {
  const std::vector<int> columns = {find_column("OMEGA"), find_column("WZOR"),
                                    find_column("ZRODLO"), find_column("VEC")};
  const std::string long_formula(5000, 'F');
  const struct {
    OutputFormat format;
    LineFields fields;
    std::string header, expected;
  } cases[] = {
      {OutputFormat::wyniki, {"FeNi", "", "", "R"}, "OMEGA\tWZOR\tZRODLO\tVEC\r\n",
       "5.793978\tFeNi\tR\t8.000000\t\r\n"},
      {OutputFormat::tsv, {"FeNi", "", "", "R"}, "OMEGA\tWZOR\tZRODLO\tVEC\n",
       "5.793978\tFeNi\tR\t8.000000\n"},
      {OutputFormat::csv, {"FeNi", "", "", "R"}, "OMEGA,WZOR,ZRODLO,VEC\r\n",
       "5.793978,FeNi,R,8.000000\r\n"},
      {OutputFormat::jsonl, {"FeNi", "", "", "R"}, "",
       "{\"OMEGA\":5.793978,\"WZOR\":\"FeNi\",\"ZRODLO\":\"R\",\"VEC\":8.000000}\n"},
      {OutputFormat::tsv, {long_formula, "", "", ""}, "OMEGA\tWZOR\tZRODLO\tVEC\n",
       "5.793978\t" + long_formula + "\t\t8.000000\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.substr(0, 40));
    std::string header;
    TableWriter(c.format, columns).append_header(header);
    EXPECT_EQ(header, c.header);
    EXPECT_EQ(row(c.format, c.fields, kCantor, columns), c.expected);
  }
}

TEST(OutputFormat, NamesOfFormats) {
  ASSERT_NE(find_format("csv"), nullptr);
  EXPECT_EQ(find_format("csv")->format, OutputFormat::csv);
  EXPECT_EQ(find_format("CSV"), nullptr);
  EXPECT_EQ(output_formats().front().name, "tsv");
}

}  // namespace
}  // namespace hea
