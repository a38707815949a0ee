// Symbols of an element table close to one it does not know.
#include "hea/symbol_suggestion.h"

#include <algorithm>
#include <cstddef>

namespace hea {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// One substitution, insertion, deletion or swap of neighbours turns a into b (ignoring case).
bool one_slip_apart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  std::size_t i = 0;
  while (i < a.size() && lower(a[i]) == lower(b[i])) ++i;
  if (i == a.size()) return b.size() == a.size() + 1;
  if (a.size() + 1 == b.size()) return same_ignoring_case(a.substr(i), b.substr(i + 1));
  if (a.size() != b.size()) return false;
  if (same_ignoring_case(a.substr(i + 1), b.substr(i + 1))) return true;
  return i + 1 < a.size() && lower(a[i]) == lower(b[i + 1]) && lower(a[i + 1]) == lower(b[i]) &&
         same_ignoring_case(a.substr(i + 2), b.substr(i + 2));
}

}  // namespace

std::vector<std::string_view> close_symbols(const ElementTable& table, std::string_view text) {
  std::vector<std::string_view> slips;
  const int searched = std::min(table.size(), kSearchedRecords);
  if (text.empty() || table.find(text) >= 0) return slips;
  for (int k = 0; k < searched; ++k) {
    const std::string_view symbol = table[k].symbol;
    if (symbol.empty() || std::find(slips.begin(), slips.end(), symbol) != slips.end()) continue;
    if (same_ignoring_case(symbol, text)) return {symbol};
    if (one_slip_apart(symbol, text)) slips.push_back(symbol);
  }
  if (slips.size() > kMostSuggestions) slips.clear();
  return slips;
}

}  // namespace hea
