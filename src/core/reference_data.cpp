// The readers of the element file and the enthalpy matrix, and the bundled reference data.
#include "hea/reference_data.h"

#include <locale>
#include <sstream>
#include <string>

#include "bundled_data.h"
#include "hea/property_table.h"
#include "stream_values.h"

namespace hea {
namespace {

// The six record variables, created once before the first record and reused for every one, so
// that a failed read leaves the values of the record before.
struct RecordVariables {
  std::string symbol;
  ElementProperties properties;
};

// A file of more records than are read (a longer table, or one with a record added at the end)
// would otherwise lose them without a word.
void note_unread_records(std::istream& in, std::vector<DataIssue>& issues) {
  std::string word;
  if (!in || !(in >> word)) return;
  issues.push_back({DataIssue::File::elements, DataIssue::Code::unread_records,
                    static_cast<std::size_t>(kElementRecords) + 1, std::move(word)});
}

EnthalpyMatrix bundled_matrix() {
  std::istringstream enthalpy{std::string(bundled_enthalpy_file())};
  std::vector<DataIssue> issues;  // none: the bundled files are checked by the test suite
  return read_enthalpy_matrix(enthalpy, issues);
}

}  // namespace

EnthalpyCoverage bundled_enthalpy_coverage() {
  const PropertyTableRead coverage = read_property_table(bundled_coverage_file());
  EnthalpyCoverage c;
  c.known = coverage.ok();
  for (int z = 1; z < kMatrixSize; ++z)
    c.covered[static_cast<std::size_t>(z)] = coverage.table.value_of(z) == 1.0;
  return c;
}

EnthalpyCoverage enthalpy_coverage(const EnthalpyMatrix& matrix) {
  if (matrix == bundled_matrix()) return bundled_enthalpy_coverage();
  return {};
}

ElementTable read_element_table(std::istream& in, std::vector<DataIssue>& issues) {
  in.imbue(std::locale::classic());
  skip_byte_order_mark(in);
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
  note_unread_records(in, issues);
  return ElementTable(std::move(records));
}

EnthalpyMatrix read_enthalpy_matrix(std::istream& in, std::vector<DataIssue>& issues) {
  EnthalpyMatrix matrix;
  in.imbue(std::locale::classic());
  skip_byte_order_mark(in);
  ValueReader reader{in, issues, DataIssue::File::enthalpy};
  for (int i = 0; i < kMatrixSize; ++i) {
    for (int j = 0; j < kMatrixSize; ++j) {
      if (in) reader.entry = static_cast<std::size_t>(i * kMatrixSize + j) + 1;
      reader.read(matrix.at(i, j));
    }
  }
  return matrix;
}

ReferenceData ReferenceData::read(std::istream& elements, std::istream& enthalpy,
                                  std::vector<DataIssue>& issues) {
  ElementTable table = read_element_table(elements, issues);
  EnthalpyMatrix matrix = read_enthalpy_matrix(enthalpy, issues);
  EnthalpyCoverage coverage = enthalpy_coverage(matrix);
  return {std::move(table), matrix, coverage};
}

ReferenceData ReferenceData::bundled() {
  std::istringstream elements{std::string(bundled_element_file())};
  std::vector<DataIssue> issues;  // none: the bundled files are checked by the test suite
  return {read_element_table(elements, issues), bundled_matrix(), bundled_enthalpy_coverage()};
}

}  // namespace hea
