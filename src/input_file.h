// Opening the input files, and reading values from them as stream extraction does.
#pragma once

#include <fstream>
#include <istream>
#include <limits>
#include <type_traits>
#include <string>
#include <string_view>

#include "diagnostics.h"

// Opens a file for reading; a directory of that name counts as a file that cannot be opened.
bool open_input(std::ifstream& in, const std::string& path);

// Skips a UTF-8 byte-order mark at the start of a stream (spreadsheets write one).
void skip_byte_order_mark(std::istream& in);

// Reads values one by one with classic-locale stream extraction (a number ends at the first
// character that cannot continue it; a word that does not start a number stores 0 and fails the
// stream; once failed, no read changes its target). The first failure adds one note saying where.
struct ValueReader {
  std::istream& in;
  Notes& notes;
  std::string_view file_name;
  std::string_view consequence;  // what the failure means for the rest of the file
  std::string place;             // where the next value belongs, e.g. "rekord 12"

  template <class T>
  void read(T& target) {
    if (!in) {
      in >> target;  // leaves target unchanged, as any read from a failed stream
      return;
    }
    const std::streampos start = in.tellg();
    in >> target;
    if (!in) note_failure(start, is_overflow(target));
  }

 private:
  template <class T>
  static bool is_overflow(const T& value) {
    if constexpr (std::is_arithmetic_v<T>)
      return value == std::numeric_limits<T>::max() || value == std::numeric_limits<T>::lowest();
    else
      return false;
  }
  void note_failure(std::streampos start, bool overflow);
};
