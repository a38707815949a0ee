// Tests of the six-decimal fixed-point text and of the conversion of count words.
#include "hea/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace hea {
namespace {

// On the heap at exactly the promised size, so that the sanitizer sees any write past it.
std::string fixed6(double x) {
  const auto text = std::make_unique<char[]>(kFixed6MaxChars);
  return std::string(text.get(), format_fixed6(x, text.get()));
}

std::string printf_fixed(double x) {
  char text[kFixed6MaxChars + 20];
  const int n = std::snprintf(text, sizeof text, "%f", x);
  return std::string(text, static_cast<std::size_t>(n));
}

std::string hex(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

// Compares with printf; false on a mismatch, so that loops can stop at the first one.
bool matches_printf(double x) {
  const std::string got = fixed6(x);
  const std::string expected = printf_fixed(x);
  EXPECT_EQ(got, expected) << "x = " << hex(x);
  return got == expected;
}

TEST(Fixed6, HandPickedValues) {
  const struct {
    double x;
    const char* expected;
  } cases[] = {
      {0.0, "0.000000"},
      {-0.0, "-0.000000"},
      {1e-9, "0.000000"},
      {-1e-9, "-0.000000"},
      {-0.0000004, "-0.000000"},
      {std::numeric_limits<double>::denorm_min(), "0.000000"},
      {-std::numeric_limits<double>::denorm_min(), "-0.000000"},
      {DBL_MIN, "0.000000"},
      {0.0000005, "0.000000"},  // the double is just below 5e-7
      {0.0000015, "0.000002"},  // just above 1.5e-6
      {2.5e-6, "0.000003"},     // just above 2.5e-6
      {0x1p-21, "0.000000"},    // 0.000000476...
      {0x1p-20, "0.000001"},    // 0.000000953...
      // Odd multiples of 2^-7 are the only exact ties: their seventh decimal is a final 5.
      {1.0 / 128, "0.007812"},
      {3.0 / 128, "0.023438"},
      {5.0 / 128, "0.039062"},
      {-1.0 / 128, "-0.007812"},
      {-3.0 / 128, "-0.023438"},
      {1 + 1.0 / 128, "1.007812"},
      {1 + 3.0 / 128, "1.023438"},
      {1048575 + 127.0 / 128, "1048575.992188"},
      {0.999999999, "1.000000"},
      {9.9999999, "10.000000"},
      {999999.9999999, "1000000.000000"},
      {-99.99999951, "-100.000000"},
      {123.4565, "123.456500"},
      {7.2, "7.200000"},
      {1950.5, "1950.500000"},
      {-12.32, "-12.320000"},
      {1.0, "1.000000"},
      {1e15, "1000000000000000.000000"},
      {4503599627370495.5, "4503599627370495.500000"},
      {9007199254740992.0, "9007199254740992.000000"},
      {18446744073709549568.0, "18446744073709549568.000000"},  // largest below 2^64
      {18446744073709551616.0, "18446744073709551616.000000"},  // 2^64
      {-18446744073709551616.0, "-18446744073709551616.000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(hex(c.x));
    EXPECT_EQ(fixed6(c.x), c.expected);
  }
}

TEST(Fixed6, SpecialValuesHaveNoSignedNan) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(fixed6(inf), "inf");
  EXPECT_EQ(fixed6(-inf), "-inf");
  EXPECT_EQ(fixed6(nan), "nan");
  EXPECT_EQ(fixed6(std::copysign(nan, -1.0)), "nan");
  EXPECT_EQ(fixed6(std::bit_cast<double>(std::uint64_t{0xFFF0'0000'0000'0001})), "nan");
  EXPECT_EQ(fixed6(std::numeric_limits<double>::signaling_NaN()), "nan");
}

TEST(Fixed6, MatchesPrintfAtBoundaries) {
  std::vector<double> xs = {DBL_MAX, -DBL_MAX, 1e300,  -1e300,        1e22,      1e23, 0x1p64,
                            0x1p63,  0x1p53,   0x1p52, 0x1p-1074 * 3, 0x1p-1022, 5e-7, 1.5e-6};
  double power = 1;
  for (int k = 0; k <= 22; ++k, power *= 10) {
    for (double p : {power, power / 1e7})
      xs.insert(xs.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300)});
  }
  // the ends of the usual magnitudes (2^-12 to 2^32), and micros that carry into a longer integer
  for (double p : {0x1p-12, 0x1p32, 9.9999995, 99.9999995, 999.9999995, 9999.9999995,
                   4294967295.9999995})
    xs.insert(xs.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300)});
  for (double x : xs) {
    if (!matches_printf(x) || !matches_printf(-x)) return;
  }
}

// Draws values of four kinds, each checked in both signs by the caller.
std::vector<double> random_values() {
  std::mt19937_64 rng(20240611);
  std::vector<double> xs;
  for (int i = 0; i < 40'000; ++i) xs.push_back(std::bit_cast<double>(rng()));
  std::uniform_real_distribution<double> decade(-8.0, 6.0);
  for (int i = 0; i < 60'000; ++i) xs.push_back(std::pow(10.0, decade(rng)));
  std::uniform_int_distribution<std::int64_t> micros(0, 2'000'000'000'000);
  for (int i = 0; i < 20'000; ++i) {
    const double centre = static_cast<double>(micros(rng)) / 1e6;  // next to six decimals
    xs.push_back(centre);
    for (double target : {-1.0, 1e300}) {
      double x = centre;
      for (int step = 0; step < 3; ++step) xs.push_back(x = std::nextafter(x, target));
    }
  }
  std::uniform_int_distribution<int> width(1, 53);
  for (int i = 0; i < 30'000; ++i) {
    const std::uint64_t odd = (rng() >> (64 - width(rng))) | 1;
    const double tie = static_cast<double>(odd) / 128;  // exact
    xs.insert(xs.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)});
  }
  return xs;
}

TEST(Fixed6, MatchesPrintfOnRandomValues) {
  for (double x : random_values()) {
    if (std::isnan(x)) continue;
    if (!matches_printf(x) || !matches_printf(-x)) return;
  }
}

TEST(Fixed6, AppendKeepsWhatIsThere) {
  std::string out = "a\t";
  append_fixed6(out, 13.38);
  append_fixed6(out, -DBL_MAX);
  EXPECT_EQ(out, "a\t13.380000" + printf_fixed(-DBL_MAX));
}

// Parses a copy in a buffer of exactly the word's size, so that the sanitizer sees any read past
// it.
CountParse parse_exact(std::string_view word) {
  const auto buffer = std::make_unique<char[]>(word.size());
  std::copy(word.begin(), word.end(), buffer.get());
  return parse_count(std::string_view(buffer.get(), word.size()));
}

void expect_ok(std::string_view word, double expected) {
  SCOPED_TRACE(std::string(word.substr(0, 60)));
  const CountParse got = parse_exact(word);
  ASSERT_EQ(got.status, CountParse::Status::ok);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got.value), std::bit_cast<std::uint64_t>(expected))
      << hex(got.value) << " != " << hex(expected);
}

TEST(ParseCount, TakesTheLongestLeadingDecimalNumber) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view word;
    double expected;
  } cases[] = {
      {"1", 1},
      {"5.", 5},
      {".5", 0.5},
      {"0.5", 0.5},
      {"+2.5", 2.5},
      {"-.5e1", -5},
      {"-0", -0.0},
      {"-0.0e5", -0.0},
      {"0.1", 0.1},
      {"2.1", 2.1},
      {"0.3", 0.3},
      {"0.5abc", 0.5},
      {"0x1A", 0},
      {"0X1p3", 0},
      {"1.5.3", 1.5},
      {"1e", 1},
      {"1e+", 1},
      {"1E-", 1},
      {"1ee5", 1},
      {"2e3x", 2000},
      {"2E+3", 2000},
      {"25e-1", 2.5},
      {"1e+-2", 1},
      {"3inf", 3},
      {"1\0"
       "5"sv,
       1},
      {"2\xC3\xA9", 2},
      {"7\x80"
       "1",
       7},
      {"1e-310", 1e-310},
      {"2.4703282292062328e-324", 0x1p-1074},  // just above half the smallest denormal
      {"1.7976931348623157e308", DBL_MAX},
      {"0e999999999999999999999", 0},
      {"9007199254740993", 9007199254740992.0},  // a tie, to even
      {"9007199254740995", 9007199254740996.0},
  };
  for (const auto& c : cases) expect_ok(c.word, c.expected);
}

TEST(ParseCount, ConvertsLongWords) {
  expect_ok("0." + std::string(400, '0') + "1e400", 0.1);
  expect_ok(std::string(1000, '0') + "3", 3);
  expect_ok("1" + std::string(1'000'000, '0') + "e-1000000", 1);
  expect_ok("1." + std::string(1'000'000, '9') + "x", 2);
}

TEST(ParseCount, RejectsWordsWithoutLeadingNumber) {
  using namespace std::string_view_literals;
  const std::string_view words[] = {
      "Fe",
      "-Ni",
      ".",
      "-",
      "+",
      "",
      "e5",
      ".e5",
      "+.",
      "-.",
      "+-1",
      "-+1",
      " 1",
      "\t1",
      "inf",
      "INF",
      "-inf",
      "+Inf",
      "infinity",
      "Infinity",
      "nan",
      "NaN",
      "-nan",
      "nan(1)",
      "\0"
      "1"sv,
      "\x80"
      "1",
      "\xFF",
  };
  for (std::string_view word : words) {
    SCOPED_TRACE(std::string(word));
    EXPECT_EQ(parse_exact(word).status, CountParse::Status::not_a_number);
  }
}

TEST(ParseCount, ReportsOutOfRange) {
  const std::string words[] = {
      "1e400",
      "-1e400",
      "1e-400",
      "-1e-400",
      "1e99999999999999999999",
      "1e-99999999999999999999",
      "1.7976931348623159e308",
      "2.4703282292062327e-324",
      std::string(400, '7'),
      "0." + std::string(400, '0') + "1e-100",
  };
  for (const std::string& word : words) {
    SCOPED_TRACE(word.substr(0, 60));
    EXPECT_EQ(parse_exact(word).status, CountParse::Status::out_of_range);
  }
}

// Decimal words of random shape, some with a tail that strtod and parse_count both stop at.
std::string random_word(std::mt19937_64& rng) {
  static constexpr std::string_view kSigns[] = {"", "+", "-"};
  static constexpr std::string_view kTails[] = {"",  "",   "",   "Fe", ".",  ".5",
                                                "e", "e+", "E-", "-",  "+1", "\x80"};
  const auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  const auto digits = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + pick(10)));
    return s;
  };
  std::string w = std::string(kSigns[pick(3)]) + digits(pick(22));
  if (pick(2) == 0) w += "." + digits(pick(22));
  if (pick(3) != 0) {
    w += pick(2) == 0 ? "e" : "E";
    w += kSigns[pick(3)];
    w += std::to_string(pick(351));
  }
  return w + std::string(kTails[pick(std::size(kTails))]);
}

// Decimal text of the exact midpoint between a random double and the next one, whole or cut.
std::string random_midpoint(std::mt19937_64& rng) {
  const double x = std::abs(std::bit_cast<double>(rng() & 0x7FEF'FFFF'FFFF'FFFF));
  const long double mid = (static_cast<long double>(x) + std::nextafter(x, 0.0)) / 2;
  char text[900];
  const int n = std::snprintf(text, sizeof text, "%.*Le", 17 + static_cast<int>(rng() % 800), mid);
  return std::string(text, static_cast<std::size_t>(n));
}

void expect_matches_strtod(const std::string& word) {
  SCOPED_TRACE(word.substr(0, 80));
  errno = 0;
  char* end = nullptr;
  const double expected = std::strtod(word.c_str(), &end);
  const CountParse got = parse_exact(word);
  if (end == word.c_str()) {
    EXPECT_EQ(got.status, CountParse::Status::not_a_number);
  } else if (std::isinf(expected) || (expected == 0 && errno == ERANGE)) {
    EXPECT_EQ(got.status, CountParse::Status::out_of_range);
    EXPECT_EQ(leading_number_length(word), static_cast<std::size_t>(end - word.c_str()));
  } else {
    ASSERT_EQ(got.status, CountParse::Status::ok);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.value), std::bit_cast<std::uint64_t>(expected));
    const auto length = static_cast<std::size_t>(end - word.c_str());  // where the rest starts
    EXPECT_EQ(leading_number_length(word), length);
    EXPECT_EQ(got.whole, length == word.size());
  }
}

TEST(ParseCount, MatchesStrtodOnRandomWords) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 100'000 && !HasFailure(); ++i) expect_matches_strtod(random_word(rng));
  for (int i = 0; i < 3'000 && !HasFailure(); ++i) expect_matches_strtod(random_midpoint(rng));
}

}  // namespace
}  // namespace hea
