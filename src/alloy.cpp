// One alloy of the list: the split of its line, the element lookup and the seven parameters.
#include "alloy.h"

#include <array>
#include <limits>

#include "elements.h"
#include "globals.h"
#include "parameters.h"

namespace {

// White space as stream extraction knows it in the classic locale: ' ', \t, \n, \v, \f, \r.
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

Parameters all_nan() {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  return {kNan, kNan, kNan, kNan, kNan, kNan, kNan};
}

void zero_component_arrays(AlloyWork& w, std::size_t n) {
  w.tablica_liczb_atomowych_w_linijce.assign(n, 0);
  w.tablica_promieni_atomow_w_linijce.assign(n, 0.0);
  w.tablica_paulingow_w_linijce.assign(n, 0.0);
  w.tablica_vec_w_linijce.assign(n, 0.0);
  w.tablica_tm_w_linijce.assign(n, 0.0);
  if (w.seen_in_alloy.size() < symbol.size()) w.seen_in_alloy.resize(symbol.size(), 0);
  if (w.noted_once.size() < symbol.size()) w.noted_once.resize(symbol.size(), false);
  ++w.alloy_count;
}

// Once per element record and run: a property it lacks (0 in the file), an atomic number with
// no row in the enthalpy matrix.
void note_record_once(AlloyWork& w, int k, const LinePlace& place, std::string_view formula,
                      Notes& notes) {
  if (w.noted_once[k]) return;
  w.noted_once[k] = true;
  const std::string who = "pierwiastek '" + printable(symbol[k], 20) + "'";
  const std::string missing = missing_properties(k);
  if (!missing.empty())
    notes.add(describe(place.file, place.line, formula,
                       who + " nie ma danych (" + missing + " = 0); wynik opiera sie na zerze"),
              kOnceMissingData + k);
  if (liczba_atomowa[k] < 0 || liczba_atomowa[k] >= kMatrixSize)
    notes.add(describe(place.file, place.line, formula,
                       who + " ma liczbe atomowa " + std::to_string(liczba_atomowa[k]) +
                           " spoza tablicy entalpii (0..90); entalpia i omega to nan"),
              kOnceAtomicNumber + k);
}

void copy_record(AlloyWork& w, std::size_t i, int k) {
  w.tablica_liczb_atomowych_w_linijce[i] = liczba_atomowa[k];
  w.tablica_promieni_atomow_w_linijce[i] = promien[k];
  w.tablica_paulingow_w_linijce[i] = pauling[k];
  w.tablica_vec_w_linijce[i] = vec[k];
  w.tablica_tm_w_linijce[i] = temperatura_m[k];
}

// "'A', 'B', 'C' (i 4 innych)": at most five names, so that a huge formula gives one short note.
std::string name_some(const NameList& list) {
  std::string text;
  std::size_t shown = 0;
  for (std::string_view name : list.names) {
    if (shown == 5) break;
    text += (shown++ ? ", '" : "'") + printable(name, 20) + "'";
  }
  if (list.names.size() > shown)
    text += " (i " + std::to_string(list.names.size() - shown) + " innych)";
  return text;
}

void look_up_components(AlloyWork& w, const LinePlace& place, std::string_view formula,
                        Notes& notes) {
  const auto& symbole = w.components.symbole_w_linijce;
  zero_component_arrays(w, symbole.size());
  for (std::size_t i = 0; i < symbole.size(); ++i) {
    const int k = find_element(symbole[i]);
    if (k < 0) {
      w.unknown.add(symbole[i]);
      continue;
    }
    if (w.seen_in_alloy[k] == w.alloy_count) w.repeated.add(symbole[i]);
    w.seen_in_alloy[k] = w.alloy_count;
    copy_record(w, i, k);
    note_record_once(w, k, place, formula, notes);
  }
  if (!w.unknown.names.empty())
    notes.add(describe(place.file, place.line, formula,
                       "nieznany symbol pierwiastka " + name_some(w.unknown) +
                           "; liczy sie z zerami"));
  if (!w.repeated.names.empty())
    notes.add(describe(place.file, place.line, formula,
                       "symbol " + name_some(w.repeated) +
                           " wystepuje wiecej niz raz; kazde wystapienie to osobny skladnik"));
}

Parameters compute(const AlloyWork& w) {
  const auto n = static_cast<std::uint32_t>(w.components.symbole_w_linijce.size());
  const double* ulamki = w.components.ulamki_molowe_w_linijce.data();
  Parameters p{};
  p.vec = licze_VEC(n, ulamki, w.tablica_vec_w_linijce.data());
  p.delta = licze_mala_delta(n, ulamki, w.tablica_promieni_atomow_w_linijce.data());
  p.chi = licze_delta_chi(n, ulamki, w.tablica_paulingow_w_linijce.data());
  p.entropia = licze_delta_s(n, ulamki);
  p.temperatura_topnienia = licze_temp_m(n, ulamki, w.tablica_tm_w_linijce.data());
  p.entalpia = licze_entalpia_mix(n, ulamki, w.tablica_liczb_atomowych_w_linijce.data());
  p.omega = licze_omega(p.entalpia, p.entropia, p.temperatura_topnienia);
  return p;
}

}  // namespace

LineFields split_line(std::string_view line) {
  std::size_t pos = 0;
  LineFields f;
  f.surowa_linijka = next_word(line, pos);
  f.processing_condition = next_word(line, pos);
  f.struktura = next_word(line, pos);
  f.references = next_word(line, pos);
  return f;
}

Parameters evaluate_alloy(std::string_view formula, AlloyWork& w, const LinePlace& place,
                          Notes& notes) {
  w.unknown.clear();
  w.repeated.clear();
  normalise_formula(formula, w.normalised);
  if (!split_components(w.normalised, w.components)) {
    notes.add(describe(place.file, place.line, formula, describe_fault(w.components)));
    return all_nan();
  }
  look_up_components(w, place, formula, notes);
  return compute(w);
}
