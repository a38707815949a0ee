// One line of an alloy list: four white-space separated words.
#pragma once

#include <string_view>

namespace hea {

// The four words of a list line; missing ones are empty, words after the fourth are ignored.
// White space is what stream extraction knows in the classic locale: ' ', \t, \n, \v, \f, \r.
struct LineFields {
  std::string_view formula;    // as written
  std::string_view condition;  // processing condition
  std::string_view structure;
  std::string_view source;     // literature reference
};

LineFields split_line(std::string_view line);

}  // namespace hea
