// Reading values from data files as classic-locale stream extraction does, noting the first fault.
#pragma once

#include <cstddef>
#include <istream>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "hea/byte_order_mark.h"
#include "hea/reference_data.h"

namespace hea {

// Reads values one by one with classic-locale stream extraction (a number ends at the first
// character that cannot continue it; a word that does not start a number stores 0 and fails the
// stream; once failed, no read changes its target). The first failure adds one issue saying where.
struct ValueReader {
  std::istream& in;
  std::vector<DataIssue>& issues;
  DataIssue::File file;
  std::size_t entry = 0;  // where the next value belongs: the record or the number, 1-based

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

}  // namespace hea
