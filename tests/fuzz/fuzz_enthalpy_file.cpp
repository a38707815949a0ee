// libFuzzer target: any bytes as the pair enthalpy matrix "enthalpy_table.txt"; and the same
// bytes under small limits, which must read as the file cut where a limit is reached.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_checks.h"
#include "io/messages.h"
#include "hea/reference_data.h"

using fuzz_checks::expect;

namespace {

constexpr int kEntries = hea::kMatrixSize * hea::kMatrixSize;

double entry(const hea::EnthalpyMatrix& m, int k) {
  return m.pair(k / hea::kMatrixSize, k % hea::kMatrixSize);
}

hea::EnthalpyMatrix read(std::string_view bytes, std::vector<hea::DataIssue>& issues,
                         const hea::DataFileLimits& limits) {
  std::istringstream in{std::string(bytes)};
  const hea::EnthalpyMatrix matrix = hea::read_enthalpy_matrix(in, issues, limits);
  expect(issues.size() <= 1, "more than one issue for one file");
  for (const hea::DataIssue& issue : issues)
    fuzz_checks::expect_one_line(hea::data_issue_text(issue, "enthalpy_table.txt"));
  // Stream extraction knows no infinity or NaN, and clamps what is out of range: every pair
  // must keep a finite enthalpy, or whole rows of results would turn nan.
  for (int k = 0; k < kEntries; ++k) expect(std::isfinite(entry(matrix, k)), "entry is not finite");
  return matrix;
}

// Under limits the entries before the one at fault read as without them, and the rest are 0;
// when no limit stopped the reading, the whole matrix is the same.
void expect_limited_reading(std::string_view bytes, const hea::EnthalpyMatrix& full,
                            const std::vector<hea::DataIssue>& full_issues,
                            const hea::DataFileLimits& limits) {
  std::vector<hea::DataIssue> issues;
  const hea::EnthalpyMatrix matrix = read(bytes, issues, limits);
  const int at_fault = fuzz_checks::limit_stop(bytes, limits, issues, full_issues, kEntries);
  for (int k = 0; k < kEntries; ++k)
    expect(entry(matrix, k) == (k < at_fault ? entry(full, k) : 0.0),
           "an entry reads otherwise under limits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<hea::DataIssue> issues;
  const hea::EnthalpyMatrix matrix = read(bytes, issues, hea::kEnthalpyFileLimits);
  // limits that the fuzzer's inputs reach: half the input, and words of 8 bytes
  expect_limited_reading(bytes, matrix, issues, {size / 2, hea::kMaxDataWordBytes});
  expect_limited_reading(bytes, matrix, issues, {size, 8});
  return 0;
}
