// One line of an alloy list: the split into its four words.
#include "hea/alloy_line.h"

#include <array>
#include <cstddef>

namespace hea {
namespace {

constexpr auto kBlank = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = true;
  return table;
}();
bool blank(char c) { return kBlank[static_cast<unsigned char>(c)]; }

std::string_view next_word(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && blank(line[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && !blank(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

}  // namespace

LineFields split_line(std::string_view line) {
  std::size_t pos = 0;
  LineFields f;
  f.formula = next_word(line, pos);
  f.condition = next_word(line, pos);
  f.structure = next_word(line, pos);
  f.source = next_word(line, pos);
  return f;
}

}  // namespace hea
