// Reading and writing doubles as std::from_chars and std::to_chars do, also where the standard
// library lacks their floating-point overloads (the libc++ of the WebAssembly toolchain): there,
// strtod and snprintf of the C locale, which round correctly too, with from_chars' grammar kept.
#pragma once

#include <charconv>
#include <system_error>
#include <version>

namespace hea {

// As std::from_chars(first, last, value) with chars_format::general: no leading white space or
// '+', no hexadecimal; result_out_of_range (value untouched) when the number overflows, or is
// not zero yet reads as zero.
std::from_chars_result read_double(const char* first, const char* last, double& value);

// As std::to_chars(first, last, value, chars_format::fixed, precision).
std::to_chars_result write_fixed(char* first, char* last, double value, int precision);

#if defined(__cpp_lib_to_chars)
inline std::from_chars_result read_double(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
inline std::to_chars_result write_fixed(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::fixed, precision);
}
#endif

}  // namespace hea
