// Alloy formulas: the six-rule rewrite, the split at spaces and the mole fractions.
#include "formula.h"

#include <cstring>

#include "diagnostics.h"
#include "number_text.h"

namespace {

// Character classes on signed byte values: bytes 0x80 to 0xFF are negative and fall below every
// bound, so they count as "at most '9'" and as nothing else.
bool above_at(signed char x) { return x > 0x40; }
bool above_backtick(signed char x) { return x > 0x60; }
bool at_most_9(signed char x) { return x <= 0x39; }
bool digit(signed char x) { return x > 0x2F && x <= 0x39; }
bool capital(signed char x) { return x > 0x40 && x <= 0x5A; }
bool small(signed char x) { return x > 0x60 && x <= 0x7A; }

// What the rewrite puts after the character cur, given the character after it. The text put in
// (' ' and '1' followed by a space or the end) never fires a rule itself, so deciding on the
// original neighbours alone gives the same result as rescanning the grown string.
std::string_view insertion(signed char cur, signed char next, bool at_end) {
  if (at_end) return above_at(cur) ? " 1" : "";  // later rules need a next character
  if (above_backtick(cur) && at_most_9(next)) return " ";
  if (digit(cur) && above_at(next)) return " ";
  if (capital(cur) && capital(next)) return " 1 ";
  if (small(cur) && capital(next)) return " 1 ";
  if (capital(cur) && digit(next)) return " ";
  return "";
}

// Words ending at the next single space; a trailing space ends the last word, no empty word
// after it (as reading words with a space delimiter does). False, and the split stopped, as soon
// as there are more than max_words: a huge formula costs no memory.
bool split_at_spaces(std::string_view text, std::vector<std::string_view>& words,
                     std::size_t max_words) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (words.size() == max_words) return false;
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return true;
}

}  // namespace

void normalise_formula(std::string_view formula, std::string& out) {
  out.resize(formula.size() * 4);  // each character gains at most three
  char* write = out.data();
  for (std::size_t i = 0; i < formula.size(); ++i) {
    const bool at_end = i + 1 == formula.size();
    const auto cur = static_cast<signed char>(formula[i]);
    const auto next = at_end ? static_cast<signed char>(0) : static_cast<signed char>(formula[i + 1]);
    *write++ = formula[i];
    const std::string_view put = insertion(cur, next, at_end);
    std::memcpy(write, put.data(), put.size());
    write += put.size();
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
}

void Components::clear() {
  linijka_do_przeliczenia_podzielona_spacjami.clear();
  symbole_w_linijce.clear();
  stechiometria_w_linijce_string.clear();
  stechiometria_w_linijce_double.clear();
  suma_stechiometri = 0.0;
  ulamki_molowe_w_linijce.clear();
  fault = FormulaFault::none;
  bad_word = {};
}

namespace {

bool convert_counts(Components& c) {
  for (std::string_view word : c.stechiometria_w_linijce_string) {
    const CountParse count = parse_count(word);
    if (count.status != CountParse::Status::ok) {
      c.fault = count.status == CountParse::Status::out_of_range
                    ? FormulaFault::count_out_of_range
                    : FormulaFault::count_not_a_number;
      c.bad_word = word;
      return false;
    }
    c.stechiometria_w_linijce_double.push_back(count.value);
  }
  return true;
}

}  // namespace

bool split_components(std::string_view normalised, Components& c) {
  c.clear();
  auto& words = c.linijka_do_przeliczenia_podzielona_spacjami;
  if (!split_at_spaces(normalised, words, 2 * kMaxComponents)) {
    c.fault = FormulaFault::too_many_components;
    words.clear();
    return false;
  }
  for (std::size_t k = 0; k < words.size(); ++k)
    (k % 2 == 0 ? c.symbole_w_linijce : c.stechiometria_w_linijce_string).push_back(words[k]);
  if (!convert_counts(c)) return false;
  if (c.symbole_w_linijce.size() > c.stechiometria_w_linijce_string.size()) {
    c.fault = FormulaFault::missing_count;
    c.bad_word = c.symbole_w_linijce.back();
    return false;
  }
  for (double count : c.stechiometria_w_linijce_double) c.suma_stechiometri += count;
  for (double count : c.stechiometria_w_linijce_double)
    c.ulamki_molowe_w_linijce.push_back(count / c.suma_stechiometri);
  return true;
}

std::string describe_fault(const Components& c) {
  const std::string word = printable(c.bad_word, 40);
  switch (c.fault) {
    case FormulaFault::count_not_a_number:
      return "liczba atomow '" + word + "' nie jest liczba dziesietna; wyniki stopu to nan";
    case FormulaFault::count_out_of_range:
      return "liczba atomow '" + word + "' jest poza zakresem liczb double; wyniki stopu to nan";
    case FormulaFault::missing_count:
      return "symbol '" + word + "' nie ma liczby atomow; wyniki stopu to nan";
    case FormulaFault::too_many_components:
      return "wiecej niz " + std::to_string(kMaxComponents) +
             " skladnikow (entalpia par bylaby liczona zbyt dlugo); wyniki stopu to nan";
    case FormulaFault::none:
      break;
  }
  return "";
}
