// The readers of the element file and the enthalpy matrix, and the bundled reference data.
#include "hea/reference_data.h"

#include <locale>
#include <sstream>
#include <string>

#include "bundled_data.h"
#include "stream_values.h"

namespace hea {
namespace {

// The six record variables, created once before the first record and reused for every one, so
// that a failed read leaves the values of the record before.
struct RecordVariables {
  std::string symbol;
  ElementProperties properties;
};

// The part of a data file within its limits, as a stream read with classic-locale extraction.
struct BoundedStream {
  BoundedStream(std::istream& file, const DataFileLimits& limits)
      : text(read_bounded(file, limits)), in(std::move(text.bytes)) {
    in.imbue(std::locale::classic());
    skip_byte_order_mark(in);
  }
  BoundedText text;
  std::istringstream in;
};

}  // namespace

ElementTable read_element_table(std::istream& file, std::vector<DataIssue>& issues,
                                const DataFileLimits& limits) {
  BoundedStream bounded(file, limits);
  std::istream& in = bounded.in;
  const std::size_t first_issue = issues.size();
  RecordVariables r;
  std::vector<ElementRecord> records;
  records.reserve(kElementRecords);
  ValueReader reader{in, issues, DataIssue::File::elements};
  for (int k = 0; k < kElementRecords; ++k) {
    reader.entry = static_cast<std::size_t>(k) + 1;
    reader.read(r.symbol);
    reader.read(r.properties.atomic_number);
    reader.read(r.properties.radius);
    reader.read(r.properties.electronegativity);
    reader.read(r.properties.vec);
    reader.read(r.properties.melting_point);
    records.push_back({r.symbol, r.properties});
  }
  blame_the_limit(bounded.text, issues, first_issue);
  return ElementTable(std::move(records));
}

EnthalpyMatrix read_enthalpy_matrix(std::istream& file, std::vector<DataIssue>& issues,
                                    const DataFileLimits& limits) {
  BoundedStream bounded(file, limits);
  std::istream& in = bounded.in;
  const std::size_t first_issue = issues.size();
  EnthalpyMatrix matrix;
  ValueReader reader{in, issues, DataIssue::File::enthalpy};
  for (int i = 0; i < kMatrixSize; ++i) {
    for (int j = 0; j < kMatrixSize; ++j) {
      if (in) reader.entry = static_cast<std::size_t>(i * kMatrixSize + j) + 1;
      reader.read(matrix.at(i, j));
    }
  }
  blame_the_limit(bounded.text, issues, first_issue);
  return matrix;
}

ReferenceData ReferenceData::read(std::istream& elements, std::istream& enthalpy,
                                  std::vector<DataIssue>& issues) {
  ElementTable table = read_element_table(elements, issues);
  return {std::move(table), read_enthalpy_matrix(enthalpy, issues)};
}

ReferenceData ReferenceData::bundled() {
  std::istringstream elements{std::string(bundled_element_file())};
  std::istringstream enthalpy{std::string(bundled_enthalpy_file())};
  std::vector<DataIssue> issues;  // none: the bundled files are checked by the test suite
  return read(elements, enthalpy, issues);
}

}  // namespace hea
