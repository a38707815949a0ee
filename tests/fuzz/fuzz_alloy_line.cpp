// libFuzzer target: one alloy list line into its results row and warnings (split_line, the
// evaluator, the wyniki row) against a small realistic element table and enthalpy matrix.
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "hea/alloy_line.h"
#include "hea/evaluator.h"
#include "hea/messages.h"
#include "hea/number_text.h"
#include "hea/output_format.h"
#include "metal_fixture.h"

using fuzz_checks::expect;
using namespace hea;

namespace {

// Records that reach the rarer paths: He lacks data, U and Xx have atomic numbers outside the
// enthalpy matrix, Uue has a symbol longer than two bytes.
constexpr const char* kOddRecords =
    "He 2 0 0 2 0.95\nU 92 1.56 1.38 6 1405\nXx -5 1.3 1.7 5 1500\nUue 119 2.1 1.1 1 300\n";

ReferenceData make_data() {
  std::istringstream elements(metal_fixture::element_file(kOddRecords));
  std::istringstream matrix(metal_fixture::enthalpy_file());
  std::vector<DataIssue> ignored;
  return ReferenceData::read(elements, matrix, ignored);
}

// Reused across inputs, as a worker reuses them across lines.
const ReferenceData fixture = make_data();
Evaluator reused(fixture);
RecordsNoted reused_noted;

bool is_number_text(std::string_view s) {
  if (s == "nan" || s == "inf" || s == "-inf") return true;
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  const std::size_t point = s.find('.');
  if (point == 0 || point == std::string_view::npos || s.size() - point != 7) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (i != point && (s[i] < '0' || s[i] > '9')) return false;
  return true;
}

std::string row_of(const LineFields& fields, Evaluator& evaluator, RecordsNoted& noted,
                   Notes& notes) {
  const AlloyEvaluation& alloy = evaluator.evaluate(fields.formula);
  add_alloy_notes(alloy, fields.formula, fixture.elements, {"lista.txt", 1}, noted, notes);
  std::string row;
  TableWriter(OutputFormat::wyniki, default_columns())
      .append_row(row, make_row(fields, alloy.parameters));
  return row;
}

// Eleven tab-terminated entries, then CR LF: the words hold no white space, so no entry can
// add a column or a line to the results file.
void expect_row_shape(const std::string& row, const LineFields& fields) {
  expect(row.ends_with("\t\r\n"), "row does not end in tab CR LF", row);
  std::size_t tabs = 0, breaks = 0;
  for (char c : row) {
    tabs += c == '\t';
    breaks += c == '\r' || c == '\n';
  }
  expect(tabs == 11 && breaks == 2, "row has the wrong number of columns or lines", row);
  expect(row.starts_with(std::string(fields.formula) + '\t'), "formula not as written", row);
}

// The seven numbers are "%f" text; a malformed formula gives seven nan.
void expect_numbers(const std::string& row, bool malformed) {
  std::size_t start = row.find('\t') + 1;
  for (int column = 0; column < 7; ++column) {
    const std::size_t end = row.find('\t', start);
    const std::string_view entry(row.data() + start, end - start);
    expect(is_number_text(entry), "entry is not %f text", row);
    expect(!malformed || entry == "nan", "malformed formula with a number", row);
    start = end + 1;
  }
}

// A count converts as strtod does in the C locale, to the same bits. Of the words a formula
// gives, strtod alone reads "inf..." and "nan..."; and where strtod underflows to 0 or overflows,
// the count is out of range.
void expect_count_as_strtod(const std::string& text) {
  using Status = CountParse::Status;
  const CountParse count = parse_count(text);
  const std::size_t sign = text[0] == '+' || text[0] == '-';
  const bool letter =
      sign < text.size() && std::isalpha(static_cast<unsigned char>(text[sign])) != 0;
  char* end = nullptr;
  errno = 0;
  const double reference = std::strtod(text.c_str(), &end);
  const bool out_of_range = std::isinf(reference) || (reference == 0.0 && errno == ERANGE);
  if (letter || end == text.c_str())
    expect(count.status == Status::not_a_number, "count read from no number", text);
  else if (out_of_range)
    expect(count.status == Status::out_of_range, "count beyond double not refused", text);
  else
    expect(count.status == Status::ok && std::bit_cast<std::uint64_t>(count.value) ==
                                             std::bit_cast<std::uint64_t>(reference),
           "count differs from strtod", text);
}

// Every number is written as printf("%.6f") writes it; nan and inf as the row format says.
void expect_printf_text(const Parameters& p) {
  for (double x : row_numbers(p)) {
    if (!std::isfinite(x)) continue;
    char reference[kFixed6MaxChars];
    std::snprintf(reference, sizeof reference, "%.6f", x);
    std::string text;
    append_fixed6(text, x);
    expect(text == reference, "number text differs from printf", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const LineFields fields = split_line(line);
  Notes notes;
  const std::string row = row_of(fields, reused, reused_noted, notes);
  const AlloyEvaluation& alloy = reused.evaluate(fields.formula);
  expect_row_shape(row, fields);
  expect_numbers(row, alloy.malformed());
  fuzz_checks::expect_one_line_notes(notes);
  for (std::string_view word : alloy.components.count_words)
    expect_count_as_strtod(std::string(word));
  expect_printf_text(alloy.parameters);
  Evaluator fresh(fixture);  // nothing of the alloys before may leak into this one's numbers
  RecordsNoted fresh_noted;
  Notes fresh_notes;
  expect(row_of(fields, fresh, fresh_noted, fresh_notes) == row, "row depends on the alloys before",
         row);
  return 0;
}
