// libFuzzer target: any bytes as the element file "dane_metali.txt", then lookups by symbol.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "elements.h"
#include "fuzz_checks.h"
#include "globals.h"

using fuzz_checks::expect;

namespace {

// find_element(sym) must give the last of the first 92 records with that exact symbol, or -1.
void expect_lookup(std::string_view sym) {
  int last = -1;
  for (int k = 0; k < kSearchedRecords; ++k)
    if (symbol[k] == sym) last = k;
  expect(find_element(sym) == last, "lookup misses the last matching record", sym);
}

void expect_full_table() {
  const std::size_t n = symbol.size();
  expect(n == kElementRecords, "table does not hold 93 records");
  expect(liczba_atomowa.size() == n && promien.size() == n && pauling.size() == n &&
             vec.size() == n && temperatura_m.size() == n,
         "property lists out of step");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream plik(std::string(reinterpret_cast<const char*>(data), size));
  Notes notes;
  parse_element_records(plik, "dane_metali.txt", notes);
  expect_full_table();
  expect(notes.items.size() <= 1, "more than one note for one file");
  fuzz_checks::expect_one_line_notes(notes);
  for (int k = 0; k < kElementRecords; ++k) {
    expect_lookup(symbol[k]);
    missing_properties(k);
  }
  for (std::string_view sym : {"Fe", "Al", "", "Uue", "\xC5\x81"}) expect_lookup(sym);
  return 0;
}
