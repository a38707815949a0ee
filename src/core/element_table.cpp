// The element property table: the index by symbol.
#include "hea/element_table.h"

#include <algorithm>
#include <utility>

namespace hea {
namespace {

constexpr std::size_t kShortKeys = 256 + 256 * 256;

bool short_key(std::string_view sym, std::size_t& key) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sym[i]); };
  if (sym.size() == 1) key = byte(0);
  else if (sym.size() == 2) key = 256 + byte(0) * 256u + byte(1);
  else return false;
  return true;
}

bool symbol_before(const std::pair<std::string, int>& entry, std::string_view sym) {
  return entry.first < sym;
}

}  // namespace

ElementTable::ElementTable() : short_symbols_(kShortKeys, -1) {}

ElementTable::ElementTable(std::vector<ElementRecord> records)
    : records_(std::move(records)), short_symbols_(kShortKeys, -1) {
  const int searched = std::min(kSearchedRecords, size());
  for (int k = 0; k < searched; ++k) {  // later records overwrite: the last match wins
    const std::string& sym = records_[static_cast<std::size_t>(k)].symbol;
    std::size_t key = 0;
    if (short_key(sym, key)) short_symbols_[key] = static_cast<std::int8_t>(k);
    else long_symbols_.emplace_back(sym, k);
  }
  // Sorted by symbol, and among equal symbols by record: the last of each run is the match.
  std::sort(long_symbols_.begin(), long_symbols_.end());
}

int ElementTable::find(std::string_view sym) const {
  std::size_t key = 0;
  if (short_key(sym, key)) return short_symbols_[key];
  auto end = std::lower_bound(long_symbols_.begin(), long_symbols_.end(), sym, symbol_before);
  while (end != long_symbols_.end() && end->first == sym) ++end;
  if (end == long_symbols_.begin() || std::prev(end)->first != sym) return -1;
  return std::prev(end)->second;
}

}  // namespace hea
