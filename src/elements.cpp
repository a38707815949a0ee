// The element property table: the reader of "dane_metali.txt" and the symbol index.
#include "elements.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <functional>
#include <locale>
#include <string>
#include <unordered_map>
#include <vector>

#include "globals.h"
#include "input_file.h"

namespace {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Record index by symbol, rebuilt by parse_element_records() and clear_element_table(), read by
// find_element() from any thread. One- and two-byte symbols (all real ones) go through a flat
// table; any other symbol through a hash map.
constexpr std::size_t kShortKeys = 256 + 256 * 256;
std::vector<std::int8_t> short_symbols(kShortKeys, -1);
std::unordered_map<std::string, int, StringHash, std::equal_to<>> long_symbols;

bool short_key(std::string_view sym, std::size_t& key) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sym[i]); };
  if (sym.size() == 1) key = byte(0);
  else if (sym.size() == 2) key = 256 + byte(0) * 256u + byte(1);
  else return false;
  return true;
}

void build_symbol_index() {
  short_symbols.assign(kShortKeys, -1);
  long_symbols.clear();
  const int searched = std::min<int>(kSearchedRecords, static_cast<int>(symbol.size()));
  for (int k = 0; k < searched; ++k) {  // later records overwrite: the last match wins
    std::size_t key = 0;
    if (short_key(symbol[k], key)) short_symbols[key] = static_cast<std::int8_t>(k);
    else long_symbols[symbol[k]] = k;
  }
}

// The six record variables, created once before the first record and reused for every one, so
// that a failed read leaves the values of the record before.
struct Record {
  std::string symbol_atomu;
  std::int32_t liczba_atomowa_atomu = 0;
  double promien_atomu = 0.0, pauling_atomu = 0.0, vec_atomu = 0.0, tm_atomu = 0.0;
};

void append_record(const Record& r) {
  liczba_atomowa.push_back(r.liczba_atomowa_atomu);
  promien.push_back(r.promien_atomu);
  pauling.push_back(r.pauling_atomu);
  vec.push_back(r.vec_atomu);
  symbol.push_back(r.symbol_atomu);
  temperatura_m.push_back(r.tm_atomu);
}

}  // namespace

void clear_element_table() {
  symbol.clear();
  liczba_atomowa.clear();
  promien.clear();
  pauling.clear();
  vec.clear();
  temperatura_m.clear();
  build_symbol_index();
}

void parse_element_records(std::istream& plik, std::string_view file_name, Notes& notes) {
  clear_element_table();
  plik.imbue(std::locale::classic());
  skip_byte_order_mark(plik);
  Record r;
  ValueReader reader{plik, notes, file_name, "; kolejne rekordy powtarzaja ostatnie wartosci", {}};
  for (int k = 0; k < kElementRecords; ++k) {
    reader.place = "rekord " + std::to_string(k + 1);
    reader.read(r.symbol_atomu);
    reader.read(r.liczba_atomowa_atomu);
    reader.read(r.promien_atomu);
    reader.read(r.pauling_atomu);
    reader.read(r.vec_atomu);
    reader.read(r.tm_atomu);
    append_record(r);
  }
  build_symbol_index();
}

void wpisuje_dane_pierwiastkow_do_vectorow() {
  std::ifstream plik;
  if (!open_input(plik, kElementFile)) {
    std::cout << "Nie udalo sie otworzyc pliku z danymi pierwiastkow!" << std::endl;
    clear_element_table();
    return;
  }
  Notes notes;
  parse_element_records(plik, kElementFile, notes);
  print_notes(notes);
}

int find_element(std::string_view sym) {
  std::size_t key = 0;
  if (short_key(sym, key)) return short_symbols[key];
  const auto found = long_symbols.find(sym);
  return found == long_symbols.end() ? -1 : found->second;
}

std::string missing_properties(int k) {
  std::string names;
  const auto add = [&](double value, const char* name) {
    if (value != 0.0) return;
    if (!names.empty()) names += ", ";
    names += name;
  };
  add(promien[k], "promien");
  add(pauling[k], "elektroujemnosc");
  add(temperatura_m[k], "temperatura topnienia");
  return names;
}
