// libFuzzer target: any bytes as the element file "dane_metali.txt", then lookups by symbol.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "hea/messages.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<hea::DataIssue> issues;
  const hea::ElementTable table = hea::read_element_table(in, issues);
  expect(table.size() == hea::kElementRecords, "table does not hold 93 records");
  expect(issues.size() <= 1, "more than one issue for one file");
  for (const hea::DataIssue& issue : issues)
    fuzz_checks::expect_one_line(hea::data_issue_text(issue, "dane_metali.txt"));
  for (int k = 0; k < hea::kElementRecords; ++k) {
    expect_lookup(table, table[k].symbol);
    hea::is_doubtful(table[k].properties);
  }
  for (std::string_view sym : {"Fe", "Al", "", "Uue", "\xC5\x81"}) expect_lookup(table, sym);
  return 0;
}
