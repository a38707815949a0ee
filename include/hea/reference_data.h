// The reference data of a run: the element table and the pair enthalpy matrix, read from streams
// or taken from the copies bundled into the library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "hea/element_table.h"
#include "hea/enthalpy_matrix.h"

namespace hea {

// Where reading a data file went wrong. The reading rules never stop on a fault: what follows it
// keeps the values before (element file) or stays 0 (enthalpy file), so one issue per file says
// where the trustworthy part ends.
struct DataIssue {
  enum class File { elements, enthalpy };
  enum class Code {
    ends_early,    // the file ends before all values are read
    not_a_number,  // a word that does not start a number where a number belongs
    out_of_range,  // a number beyond the range of its type
    unread_records,  // the element file goes on after its last record: the rest is not read
  };
  File file;
  Code code;
  std::size_t entry;  // 1-based: the record (element file) or the number (enthalpy file)
  std::string word;   // the word at fault, as read ("" at the end of the file); the first word
                      // not read for unread_records

  int row() const { return static_cast<int>((entry - 1) / kMatrixSize); }     // enthalpy file
  int column() const { return static_cast<int>((entry - 1) % kMatrixSize); }  // enthalpy file
};

// Reads exactly kElementRecords records of six words (symbol, Z, radius, electronegativity, VEC,
// Tm) with classic-locale stream extraction. Line breaks carry no meaning. Once a read fails the
// remaining records repeat the last values held; a UTF-8 byte-order mark is skipped. Words after
// the last record are not read, and their presence is reported (unread_records).
ElementTable read_element_table(std::istream& in, std::vector<DataIssue>& issues);

// Reads kMatrixSize x kMatrixSize numbers, row by row, with classic-locale stream extraction.
// After a word that is not a number (stored as 0) or the end of the file the remaining entries
// stay 0.
EnthalpyMatrix read_enthalpy_matrix(std::istream& in, std::vector<DataIssue>& issues);

// Which atomic numbers have tabulated pair enthalpies in a matrix, where that is known: for the
// bundled matrix (data/enthalpy_coverage.tsv). There a pair of two different covered elements has
// its value, and every pair with an element not covered has none: its 0 means "no value", not
// 0 kJ/mol. Of any other matrix (the user's own) nothing is known, and nothing is said.
struct EnthalpyCoverage {
  bool known = false;
  std::array<bool, kMatrixSize> covered{};  // by atomic number; row 0 (unknown symbols) never

  // Whether the pairs of an element with this atomic number stand for missing values.
  bool lacks_pairs(std::int32_t z) const {
    return known && EnthalpyMatrix::in_matrix(z) && !covered[static_cast<std::size_t>(z)];
  }
};

// The coverage of the bundled matrix.
EnthalpyCoverage bundled_enthalpy_coverage();

// What is known of a matrix's coverage: that of the bundled matrix when it is that matrix, entry
// for entry (a copy of the bundled file has the same gaps), and nothing otherwise.
EnthalpyCoverage enthalpy_coverage(const EnthalpyMatrix& matrix);

// Both tables of a run. Read-only once built, so one value may serve any number of threads.
struct ReferenceData {
  ElementTable elements;
  EnthalpyMatrix enthalpy;
  EnthalpyCoverage coverage;  // of the matrix, where known

  // The element table and matrix bundled into the library (data/ of the source tree: CN12
  // metallic radii, Pauling electronegativities, Takeuchi-Inoue pair enthalpies).
  static ReferenceData bundled();
  // The two tables read from streams (the coverage as enthalpy_coverage() says); issues
  // gathers what went wrong, in reading order.
  static ReferenceData read(std::istream& elements, std::istream& enthalpy,
                            std::vector<DataIssue>& issues);
};

}  // namespace hea
