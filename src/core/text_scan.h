// The byte classes and runs every reader of the library scans text by: digits, signs, decimals,
// exponents, letters and element symbols. Private to the library; inline, for the hot readers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hea::scan {

// ASCII classes only: bytes 0x80 to 0xFF, of UTF-8 or any other text, are in none of them.
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_small(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_letter(char c) { return is_capital(c) || is_small(c); }
constexpr bool is_sign(char c) { return c == '+' || c == '-'; }
constexpr bool is_exponent_mark(char c) { return c == 'e' || c == 'E'; }

// Whether text[i] exists and is c.
constexpr bool at(std::string_view text, std::size_t i, char c) {
  return i < text.size() && text[i] == c;
}

// Where the run of bytes of a class starting at i ends (i itself when there is none).
template <class Class>
constexpr std::size_t skip(std::string_view text, std::size_t i, Class in_class) {
  while (i < text.size() && in_class(text[i])) ++i;
  return i;
}

constexpr std::size_t skip_digits(std::string_view text, std::size_t i) {
  return skip(text, i, is_digit);
}

// The parts of digits ['.' digits] read from some position: each part may be empty ("5.",
// ".5", "." and "" are all spans; the reader decides which it takes).
struct DecimalSpan {
  std::size_t integer_end = 0;     // after the digits before the point
  std::size_t fraction_begin = 0;  // after the point; integer_end when there is none
  std::size_t end = 0;             // after the digits after the point
  bool point() const { return fraction_begin != integer_end; }
  std::size_t fraction_digits() const { return end - fraction_begin; }
};

constexpr DecimalSpan scan_decimal(std::string_view text, std::size_t i) {
  DecimalSpan span;
  span.integer_end = skip_digits(text, i);
  span.fraction_begin = span.integer_end;
  if (at(text, span.integer_end, '.')) span.fraction_begin = span.integer_end + 1;
  span.end = skip_digits(text, span.fraction_begin);
  return span;
}

// The length of an exponent part (e|E) [+-] digits starting at i; 0 when there is none with a
// digit.
constexpr std::size_t exponent_length(std::string_view text, std::size_t i) {
  if (i >= text.size() || !is_exponent_mark(text[i])) return 0;
  std::size_t j = i + 1;
  if (j < text.size() && is_sign(text[j])) ++j;
  const std::size_t end = skip_digits(text, j);
  return end == j ? 0 : end - i;
}

// A whole number read from digits: its value when it fits 64 bits, and where the digits end.
struct WholeNumber {
  std::uint64_t value = 0;  // wrapped when too_big
  std::size_t end = 0;
  bool too_big = false;  // beyond 2^64 - 1
};

constexpr WholeNumber read_whole(std::string_view text, std::size_t i) {
  constexpr std::uint64_t kMost = ~std::uint64_t{0};
  WholeNumber number;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    if (number.value > (kMost - digit) / 10) number.too_big = true;
    number.value = number.value * 10 + digit;
  }
  number.end = i;
  return number;
}

// Where an element symbol's letters end when a capital stands at i: the capital and the small
// letters after it, however many (the reader bounds the length).
constexpr std::size_t symbol_end(std::string_view text, std::size_t i) {
  return skip(text, i + 1, is_small);
}

// Whether word is an element symbol as every data file and grid writes one: a capital and at
// most two small letters (Fe, W, Uue).
constexpr bool is_element_symbol(std::string_view word) {
  return !word.empty() && word.size() <= 3 && is_capital(word[0]) &&
         symbol_end(word, 0) == word.size();
}

// The digits of a short decimal from i: at most one point, inside or before them, and at most
// 15 digits, which then form an exact integer m; with k of them after the point (k <= 15, so
// that 10^k is exact), m / 10^k is the one rounding of the number, correctly rounded as strtod
// rounds it.
struct ShortDecimal {
  std::uint64_t digits = 0;  // m
  int decimals = -1;         // k; -1 without a point
  int count = 0;             // digits read (16 for any more than 15)
  std::size_t end = 0;       // where the digits and the point end
  bool too_long = false;     // more than 15 digits: m is not the number

  double value() const {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return static_cast<double>(digits) / kPowers[decimals < 0 ? 0 : decimals];
  }
};

// The digits before the point, then the point and the digits after it; more than 15 in all
// leaves m unusable (it may wrap), and too_long says so.
constexpr ShortDecimal scan_short_decimal(std::string_view text, std::size_t i) {
  ShortDecimal d;
  const auto digits_from = [&](std::size_t at) {
    for (; at < text.size() && is_digit(text[at]); ++at)
      d.digits = d.digits * 10 + static_cast<std::uint64_t>(text[at] - '0');
    return at;
  };
  d.end = digits_from(i);
  std::size_t count = d.end - i;
  if (at(text, d.end, '.')) {
    const std::size_t fraction = d.end + 1;
    d.end = digits_from(fraction);
    d.decimals = static_cast<int>(std::min<std::size_t>(d.end - fraction, 16));
    count += d.end - fraction;
  }
  d.too_long = count > 15;
  d.count = static_cast<int>(std::min<std::size_t>(count, 16));
  return d;
}

// The usual count, a few digits with or without a point and no exponent, converted straight from
// the word in one pass (ShortDecimal). False for anything else (more digits, an 'e' that may
// start an exponent, no digit), which is the general conversion's (parse_count). whole: nothing
// follows the number.
inline bool read_short_decimal(std::string_view word, double& value, bool& whole) {
  const bool signed_word = !word.empty() && is_sign(word[0]);
  const ShortDecimal d = scan_short_decimal(word, signed_word ? 1 : 0);
  if (d.too_long || d.count == 0 || (d.end < word.size() && is_exponent_mark(word[d.end])))
    return false;
  value = d.value();
  if (signed_word && word[0] == '-') value = -value;
  whole = d.end == word.size();
  return true;
}

}  // namespace hea::scan
