// Per-element property tables (data/*.tsv): reading the file format and looking values up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hea {

// The file format, one line each, LF line ends (a CR before the LF is dropped, a UTF-8 byte
// order mark at the start skipped):
//   # comment            any number of lines starting with '#', only before the header
//   symbol<TAB>Z<TAB>name[<TAB>name...]   the header: 1 to kPropertyMaxColumns value columns,
//                                         names of letters, digits and '_', each given once
//   Fe<TAB>26<TAB>170    one row per element: symbol, atomic number, one value per column
// Empty lines are skipped. A value is NA (no value) or a finite number read whole the way
// strtod reads it in the C locale ("55.845", "-7.5", "1e3"; no sign '+', no blanks, no "inf"),
// whatever the locale of the process. Symbols and atomic numbers are unique within a file.

// Limits for a file from outside: past any of them the file is damaged (an error), so neither
// memory nor time grows with what the input claims.
inline constexpr std::size_t kPropertyFileMaxBytes = 16 * 1024 * 1024;  // whole file, 16 MiB
inline constexpr std::size_t kPropertyWordMaxBytes = 256;  // one tab-separated word
inline constexpr std::size_t kPropertyMaxColumns = 32;     // value columns after symbol and Z
inline constexpr int kPropertyMaxZ = 118;                  // atomic numbers 1 .. 118 (Og)

enum class PropertyErrorKind : std::uint8_t {
  none,
  file_too_large,           // more than kPropertyFileMaxBytes
  read_failed,              // the stream failed before its end
  out_of_memory,            // an allocation failed
  word_too_long,            // a word longer than kPropertyWordMaxBytes (checked first per line)
  missing_header,           // nothing but comments and empty lines
  bad_header,               // not symbol, Z, then valid column names given once each
  too_many_columns,         // more than kPropertyMaxColumns value columns
  bad_symbol,               // not a capital letter and at most two small letters
  bad_atomic_number,        // not a whole number 1 .. kPropertyMaxZ
  bad_number,               // a value neither NA nor a finite number read whole
  missing_column,           // a row with fewer words than the header
  extra_column,             // a row with more words than the header
  duplicate_symbol,         // a symbol given on an earlier row
  duplicate_atomic_number,  // an atomic number given on an earlier row
};

// What went wrong and where. word is the offending word as read (its first
// kPropertyWordMaxBytes bytes, any bytes); for missing_column the name of the first missing
// column. line counts every line from 1; 0 means the file as a whole.
struct PropertyError {
  PropertyErrorKind kind = PropertyErrorKind::none;
  std::size_t line = 0;
  std::string word;
};

// A short English name of the error ("bad number"), for logs; "" for none.
std::string_view property_error_name(PropertyErrorKind kind) noexcept;

// The rows of one file in file order, each value column addressed by its index (the order of
// the header). Lookups by symbol and by atomic number take constant or logarithmic time; a
// missing value (NA in the file, or a row or column not in the table) is a quiet NaN.
class PropertyTable {
 public:
  std::size_t row_count() const noexcept { return rows_.size(); }
  std::size_t column_count() const noexcept { return columns_.size(); }

  // The name of a value column as in the header; "" past the last column.
  std::string_view column_name(std::size_t column) const noexcept;
  std::optional<std::size_t> find_column(std::string_view name) const noexcept;

  // The row of an element, by its exact symbol ("Fe") or atomic number.
  std::optional<std::size_t> find_row(std::string_view symbol) const noexcept;
  std::optional<std::size_t> find_row(int atomic_number) const noexcept;

  // The symbol and atomic number of a row ("" and 0 past the last row).
  std::string_view symbol(std::size_t row) const noexcept;
  int atomic_number(std::size_t row) const noexcept;

  // A value of a row; NaN for NA and for a row or column out of range.
  double value(std::size_t row, std::size_t column = 0) const noexcept;
  // A value of an element; NaN also when the element has no row.
  double value_of(std::string_view symbol, std::size_t column = 0) const noexcept;
  double value_of(int atomic_number, std::size_t column = 0) const noexcept;

 private:
  friend class PropertyTableBuilder;

  struct Row {
    std::array<char, 3> symbol{};
    std::uint8_t symbol_size = 0;
    std::uint8_t atomic_number = 0;
  };

  std::vector<std::string> columns_;
  std::vector<Row> rows_;
  std::vector<double> values_;  // row-major, column_count() values per row
  std::vector<std::pair<std::uint32_t, std::uint8_t>> by_symbol_;  // (symbol key, row), sorted
  std::array<std::uint8_t, kPropertyMaxZ + 1> row_plus_one_{};     // by atomic number; 0: none
};

// A table read from a file: on error the table is empty and error says why.
struct PropertyTableRead {
  PropertyTable table;
  PropertyError error;
  bool ok() const noexcept { return error.kind == PropertyErrorKind::none; }
};

// Reads a whole file held in memory. Never throws.
PropertyTableRead read_property_table(std::string_view text);

// Reads the stream to its end (at most kPropertyFileMaxBytes + 1 bytes are taken from it), then
// as above. Never throws, also for a stream with exceptions enabled, whose exception mask is
// left as it was.
PropertyTableRead read_property_table(std::istream& in);

}  // namespace hea
