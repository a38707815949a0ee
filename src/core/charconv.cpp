// The fallbacks of core/charconv.h for a standard library without floating-point charconv.
#include "core/charconv.h"

#if !defined(__cpp_lib_to_chars)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace hea {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the decimal number at the start of [first, last) in from_chars' grammar
// (digits, an optional point and digits, an optional exponent), 0 when there is none.
std::size_t decimal_length(const char* first, const char* last, bool& nonzero) {
  const char* p = first;
  std::size_t digits = 0;
  for (; p < last && is_digit(*p); ++p, ++digits) nonzero = nonzero || *p != '0';
  if (p < last && *p == '.')
    for (++p; p < last && is_digit(*p); ++p, ++digits) nonzero = nonzero || *p != '0';
  if (digits == 0) return 0;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    if (q < last && is_digit(*q)) {
      while (q < last && is_digit(*q)) ++q;
      p = q;
    }
  }
  return static_cast<std::size_t>(p - first);
}

// "inf", "infinity", "nan" or "nan(chars)", in any case: the length read, 0 when none.
std::size_t special_length(const char* first, const char* last) {
  const auto starts = [&](const char* word, std::size_t n) {
    if (static_cast<std::size_t>(last - first) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if ((first[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (starts("infinity", 8)) return 8;
  if (starts("inf", 3)) return 3;
  if (!starts("nan", 3)) return 0;
  const char* p = first + 3;
  if (p == last || *p != '(') return 3;
  const char* q = p + 1;
  while (q < last && (is_digit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
  return q < last && *q == ')' ? static_cast<std::size_t>(q + 1 - first) : 3;
}

}  // namespace

std::from_chars_result read_double(const char* first, const char* last, double& value) {
  const char* start = first + (first < last && *first == '-');
  bool nonzero = false;
  std::size_t length = decimal_length(start, last, nonzero);
  const bool special = length == 0;
  if (special) length = special_length(start, last);
  if (length == 0) return {first, std::errc::invalid_argument};
  const char* end = start + length;
  const std::string text(first, end);
  const double read = std::strtod(text.c_str(), nullptr);
  if (!special && (std::isinf(read) || (read == 0.0 && nonzero)))
    return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc{}};
}

std::to_chars_result write_fixed(char* first, char* last, double value, int precision) {
  char text[400];  // the longest double in fixed notation has 309 digits before the point
  const int n = std::snprintf(text, sizeof text, "%.*f", precision, value);
  if (n < 0 || n >= static_cast<int>(sizeof text) || n > last - first)
    return {last, std::errc::value_too_large};
  return {std::copy(text, text + n, first), std::errc{}};
}

}  // namespace hea
#endif
