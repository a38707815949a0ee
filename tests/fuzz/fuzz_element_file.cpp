// libFuzzer target: any bytes as the element file "dane_metali.txt", then lookups by symbol; and
// the same bytes under small limits, which must read as the file cut where a limit is reached.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "io/messages.h"
#include "hea/reference_data.h"

using fuzz_checks::expect;

namespace {

// find(sym) must give the last of the first 92 records with that exact symbol, or -1.
void expect_lookup(const hea::ElementTable& table, std::string_view sym) {
  int last = -1;
  for (int k = 0; k < hea::kSearchedRecords; ++k)
    if (table[k].symbol == sym) last = k;
  expect(table.find(sym) == last, "lookup misses the last matching record", sym);
}

hea::ElementTable read(std::string_view bytes, std::vector<hea::DataIssue>& issues,
                       const hea::DataFileLimits& limits) {
  std::istringstream in{std::string(bytes)};
  const hea::ElementTable table = hea::read_element_table(in, issues, limits);
  expect(table.size() == hea::kElementRecords, "table does not hold 93 records");
  expect(issues.size() <= 1, "more than one issue for one file");
  for (const hea::DataIssue& issue : issues)
    fuzz_checks::expect_one_line(hea::data_issue_text(issue, "dane_metali.txt"));
  return table;
}

bool same_record(const hea::ElementRecord& a, const hea::ElementRecord& b) {
  const hea::ElementProperties &p = a.properties, &q = b.properties;
  return a.symbol == b.symbol && p.atomic_number == q.atomic_number && p.radius == q.radius &&
         p.electronegativity == q.electronegativity && p.vec == q.vec &&
         p.melting_point == q.melting_point;
}

// Under limits the records before the one at fault read as without them, and every record after
// it repeats it; when no limit stopped the reading, the whole table and its fault are the same.
void expect_limited_reading(std::string_view bytes, const hea::ElementTable& full,
                            const std::vector<hea::DataIssue>& full_issues,
                            const hea::DataFileLimits& limits) {
  std::vector<hea::DataIssue> issues;
  const hea::ElementTable table = read(bytes, issues, limits);
  const int at_fault =
      fuzz_checks::limit_stop(bytes, limits, issues, full_issues, hea::kElementRecords);
  for (int k = 0; k < at_fault; ++k)
    expect(same_record(table[k], full[k]), "a record before the limit reads otherwise");
  for (int k = at_fault + 1; k < hea::kElementRecords; ++k)
    expect(same_record(table[k], table[at_fault]), "a record past the limit does not repeat");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<hea::DataIssue> issues;
  const hea::ElementTable table = read(bytes, issues, hea::kElementFileLimits);
  for (int k = 0; k < hea::kElementRecords; ++k) {
    expect_lookup(table, table[k].symbol);
    hea::is_doubtful(table[k].properties);
  }
  for (std::string_view sym : {"Fe", "Al", "", "Uue", "\xC5\x81"}) expect_lookup(table, sym);
  // limits that the fuzzer's inputs reach: half the input, and words of 8 bytes
  expect_limited_reading(bytes, table, issues, {size / 2, hea::kMaxDataWordBytes});
  expect_limited_reading(bytes, table, issues, {size, 8});
  return 0;
}
