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

// Whether a carriage return comes before the last word of a text.
bool carriage_return_inside(std::string_view text) {
  std::size_t last = text.size();
  while (last > 0 && blank(text[last - 1])) --last;
  return text.substr(0, last).find('\r') != std::string_view::npos;
}

}  // namespace

LineFields split_line(std::string_view line) {
  std::size_t pos = 0;
  LineFields f;
  f.formula = next_word(line, pos);
  const std::size_t after_formula = pos;
  f.condition = next_word(line, pos);
  f.structure = next_word(line, pos);
  f.source = next_word(line, pos);
  while (pos < line.size() && blank(line[pos])) ++pos;
  if (pos < line.size()) f.rest = line.substr(pos);  // words the table has no column for
  // One search of the whole line; the careful look only when it holds a CR at all. A CR before
  // the first word, or after the last, separates nothing.
  if (line.find('\r') != std::string_view::npos)
    f.carriage_return = carriage_return_inside(line.substr(after_formula));
  return f;
}

Findings line_findings(const LineFields& fields) {
  Findings found;
  if (!fields.rest.empty()) found.add(Finding::extra_words);
  if (fields.carriage_return) found.add(Finding::carriage_return);
  return found;
}

}  // namespace hea
