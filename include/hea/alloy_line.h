// One line of an alloy list: four white-space separated words.
#pragma once

#include <cstddef>
#include <string_view>

#include "hea/findings.h"

namespace hea {

// The longest list line read whole, in bytes before its line feed (a CR before it counted). No
// real alloy line comes near it; a longer one is read past, keeping its first kMaxLineBytes
// bytes, and its row is nan, so that memory never grows with the length of a line.
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

// The four words of a list line; missing ones are empty, words after the fourth are not read.
// White space is what stream extraction knows in the classic locale: ' ', \t, \n, \v, \f, \r.
struct LineFields {
  std::string_view formula;    // as written
  std::string_view condition;  // processing condition
  std::string_view structure;
  std::string_view source;     // literature reference
  std::string_view rest{};     // from the fifth word to the end of the line; empty when none
  // A carriage return between words: a file with CR-only line ends (old spreadsheet exports)
  // reads as one line, and its later alloys as words of the first.
  bool carriage_return = false;
};

LineFields split_line(std::string_view line);

// What is doubtful about the line itself: extra words, carriage returns inside.
Findings line_findings(const LineFields& fields);

}  // namespace hea
