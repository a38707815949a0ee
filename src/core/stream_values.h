// Reading values from data files as classic-locale stream extraction does, noting the first fault,
// from at most the limits' worth of the file.
#pragma once

#include <cstddef>
#include <istream>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "core/byte_order_mark.h"
#include "hea/reference_data.h"

namespace hea {

// The part of a data file that the reading may use: all of it when within the limits, otherwise
// the whole words before the first one past a limit.
struct BoundedText {
  std::string bytes;
  bool cut = false;
  DataIssue::Code code = DataIssue::Code::ends_early;  // too_large or word_too_long when cut
  std::string word;                                    // the start of a word too long
  std::size_t limit = 0;
};

// Reads at most limits.file_bytes + 1 bytes of the stream (never more, whatever it holds) and
// cuts them before the first word longer than limits.word_bytes or reaching past
// limits.file_bytes. A byte-order mark at the start is kept, and not counted in a word.
BoundedText read_bounded(std::istream& in, const DataFileLimits& limits);

// After the reading of a cut text: an end of file met at the cut (issues[first], if any) is the
// fault of the limit, not of the file.
void blame_the_limit(const BoundedText& text, std::vector<DataIssue>& issues, std::size_t first);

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
