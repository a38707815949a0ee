// libFuzzer target: any bytes as the pair enthalpy matrix "enthalpy_table.txt".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_checks.h"
#include "hea/messages.h"
#include "hea/reference_data.h"

using fuzz_checks::expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<hea::DataIssue> issues;
  const hea::EnthalpyMatrix matrix = hea::read_enthalpy_matrix(in, issues);
  expect(issues.size() <= 1, "more than one issue for one file");
  for (const hea::DataIssue& issue : issues)
    fuzz_checks::expect_one_line(hea::data_issue_text(issue, "enthalpy_table.txt"));
  // Stream extraction knows no infinity or NaN, and clamps what is out of range: every pair
  // must keep a finite enthalpy, or whole rows of results would turn nan.
  for (int i = 0; i < hea::kMatrixSize; ++i)
    for (int j = 0; j < hea::kMatrixSize; ++j)
      expect(std::isfinite(matrix.pair(i, j)), "entry is not finite");
  return 0;
}
