// libFuzzer target: any bytes as the pair enthalpy matrix "enthalpy_table.txt".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "enthalpy.h"
#include "fuzz_checks.h"
#include "globals.h"

using fuzz_checks::expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream entalpie(std::string(reinterpret_cast<const char*>(data), size));
  Notes notes;
  parse_enthalpy_matrix(entalpie, "enthalpy_table.txt", notes);
  expect(notes.items.size() <= 1, "more than one note for one file");
  fuzz_checks::expect_one_line_notes(notes);
  // Stream extraction knows no infinity or NaN, and clamps what is out of range: every pair
  // must keep a finite enthalpy, or whole rows of results would turn nan.
  for (const auto& row : tablica_entalpi_par)
    for (double entry : row) expect(std::isfinite(entry), "entry is not finite");
  return 0;
}
