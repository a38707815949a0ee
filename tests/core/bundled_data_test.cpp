// Checks of the data files shipped in data/: the element records (dane_metali.txt) and the
// pair enthalpy matrix (enthalpy_table.txt), read the way the program reads them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bundled_data.h"
#include "hea/reference_data.h"

#ifndef HEA_SOURCE_DIR
#error "HEA_SOURCE_DIR must name the project root"
#endif

namespace {

constexpr int kRecords = 93;
constexpr int kSize = 91;

const std::array<const char*, kRecords> kSymbols = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",
    "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge",
    "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd",
    "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd",
    "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg",
    "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np"};

std::string data_path(const std::string& name) {
  return std::string(HEA_SOURCE_DIR) + "/data/" + name;
}

std::vector<std::vector<std::string>> lines_of_words(const std::string& name) {
  std::ifstream in(data_path(name));
  EXPECT_TRUE(in.good()) << "cannot open " << data_path(name);
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    lines.push_back(row);
  }
  return lines;
}

// The word as the program reads it: classic-locale extraction that must consume the whole word,
// written in plain decimal notation (no exponent, no comma, no "-0").
bool plain_decimal(std::string_view word) {
  if (word.starts_with('-')) word.remove_prefix(1);
  const std::size_t point = word.find('.');
  const std::string_view whole = word.substr(0, point);
  const auto digits = [](std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(whole) || (whole.size() > 1 && whole[0] == '0')) return false;
  return point == std::string_view::npos || digits(word.substr(point + 1));
}

double number(const std::string& word) {
  EXPECT_TRUE(plain_decimal(word)) << "not a plain decimal: " << word;
  EXPECT_NE(word, "-0");
  std::istringstream in(word);
  in.imbue(std::locale::classic());
  double value = -1e300;
  in >> value;
  EXPECT_TRUE(!in.fail() && in.peek() == std::char_traits<char>::eof()) << "unreadable: " << word;
  return value;
}

struct Element {
  std::string symbol;
  int z = 0;
  double radius = 0, pauling = 0, vec = 0, tm = 0;
};

std::vector<Element> load_elements() {
  std::vector<Element> elements;
  for (const auto& words : lines_of_words("dane_metali.txt")) {
    EXPECT_EQ(words.size(), 6u) << "record " << elements.size() + 1;
    if (words.size() != 6) continue;
    std::istringstream z(words[1]);
    z.imbue(std::locale::classic());
    Element e;
    e.symbol = words[0];
    z >> e.z;
    EXPECT_TRUE(!z.fail() && z.peek() == std::char_traits<char>::eof()) << words[1];
    e.radius = number(words[2]);
    e.pauling = number(words[3]);
    e.vec = number(words[4]);
    e.tm = number(words[5]);
    elements.push_back(e);
  }
  return elements;
}

using Matrix = std::vector<std::vector<double>>;

Matrix load_matrix() {
  Matrix m;
  for (const auto& words : lines_of_words("enthalpy_table.txt")) {
    EXPECT_EQ(words.size(), static_cast<size_t>(kSize)) << "row " << m.size();
    std::vector<double> row;
    for (const auto& w : words) row.push_back(number(w));
    m.push_back(row);
  }
  return m;
}

int z_of(const std::string& symbol) {
  for (int k = 0; k < kRecords; ++k)
    if (symbol == kSymbols[k]) return k + 1;
  ADD_FAILURE() << "unknown symbol " << symbol;
  return 0;
}

TEST(BundledElements, NinetyThreeRecordsInAtomicNumberOrder) {
  const auto elements = load_elements();
  ASSERT_EQ(elements.size(), static_cast<size_t>(kRecords));
  for (int k = 0; k < kRecords; ++k) {
    SCOPED_TRACE(kSymbols[k]);
    EXPECT_EQ(elements[k].symbol, kSymbols[k]);
    EXPECT_EQ(elements[k].z, k + 1);
    // 0 stands for "no data"; nothing may be negative or absurd.
    EXPECT_GE(elements[k].radius, 0.0);
    EXPECT_LT(elements[k].radius, 3.0);
    EXPECT_GE(elements[k].pauling, 0.0);
    EXPECT_LE(elements[k].pauling, 4.0);
    EXPECT_GE(elements[k].vec, 1.0);
    EXPECT_LE(elements[k].vec, 12.0);
    EXPECT_GE(elements[k].tm, 0.0);
    EXPECT_LT(elements[k].tm, 4000.0);
  }
}

TEST(BundledElements, KnownValues) {
  const auto elements = load_elements();
  ASSERT_EQ(elements.size(), static_cast<size_t>(kRecords));
  struct Case {
    const char* symbol;
    double radius, pauling, vec, tm;
  };
  const Case cases[] = {
      {"Al", 1.43, 1.61, 3, 933.47}, {"Fe", 1.277, 1.83, 8, 1811},  {"Cr", 1.285, 1.66, 6, 2180},
      {"Ni", 1.246, 1.91, 10, 1728}, {"Cu", 1.278, 1.9, 11, 1357.77}, {"W", 1.41, 2.36, 6, 3695},
      {"B", 0.88, 2.04, 3, 2349},    {"Si", 1.1, 1.9, 4, 1687},     {"Ce", 1.707, 1.12, 3, 1068},
      {"Th", 1.798, 1.3, 4, 2115},   {"U", 1.542, 1.38, 6, 1405.3}, {"Np", 1.503, 1.36, 7, 910},
      {"Ne", 0, 0, 8, 24.56},        {"Fr", 0, 0.7, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol);
    const Element& e = elements[z_of(c.symbol) - 1];
    EXPECT_EQ(e.symbol, c.symbol);
    EXPECT_DOUBLE_EQ(e.radius, c.radius);
    EXPECT_DOUBLE_EQ(e.pauling, c.pauling);
    EXPECT_DOUBLE_EQ(e.vec, c.vec);
    EXPECT_DOUBLE_EQ(e.tm, c.tm);
  }
}

TEST(BundledEnthalpy, SquareSymmetricWithEmptyBorderAndDiagonal) {
  const Matrix m = load_matrix();
  ASSERT_EQ(m.size(), static_cast<size_t>(kSize));
  size_t count = 0;
  for (const auto& row : m) count += row.size();
  ASSERT_EQ(count, 8281u);
  for (int a = 0; a < kSize; ++a) {
    SCOPED_TRACE("row " + std::to_string(a));
    EXPECT_EQ(m[a][a], 0.0);
    EXPECT_EQ(m[0][a], 0.0);
    EXPECT_EQ(m[a][0], 0.0);
    for (int b = 0; b < kSize; ++b) EXPECT_EQ(m[a][b], m[b][a]) << "column " << b;
  }
}

TEST(BundledEnthalpy, KnownPairs) {
  const Matrix m = load_matrix();
  ASSERT_EQ(m.size(), static_cast<size_t>(kSize));
  struct Case {
    const char *a, *b;
    double dh;
  };
  const Case cases[] = {
      {"Al", "Ni", -22}, {"Co", "Cr", -4}, {"Cr", "Mn", 2},  {"Fe", "Ni", -2}, {"Al", "Co", -19},
      {"Cr", "Fe", -1},  {"Cu", "Fe", 13}, {"Nb", "W", -8},  {"H", "P", 0.5},  {"B", "Ge", -0.5},
      {"Th", "Zr", 4},   {"Al", "Cu", -1}, {"Ti", "Zr", 0},  {"Fe", "O", 0},   {"Ne", "Ar", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + "-" + c.b);
    const int a = z_of(c.a), b = z_of(c.b);
    ASSERT_LT(a, kSize);
    ASSERT_LT(b, kSize);
    EXPECT_EQ(m[a][b], c.dh);
    EXPECT_EQ(m[b][a], c.dh);
  }
}

// Both files together give the published parameters of well-known equiatomic alloys:
// dH = 4 sum_{i<j} c_i c_j H_ij and VEC = sum c_i VEC_i.
TEST(BundledData, ReproducesPublishedEquiatomicAlloys) {
  const auto elements = load_elements();
  const Matrix m = load_matrix();
  ASSERT_EQ(elements.size(), static_cast<size_t>(kRecords));
  ASSERT_EQ(m.size(), static_cast<size_t>(kSize));
  struct Case {
    std::vector<std::string> components;
    double dh, vec;
  };
  const Case cases[] = {
      {{"Co", "Cr", "Fe", "Mn", "Ni"}, -4.16, 8.0},
      {{"Al", "Co", "Cr", "Fe", "Ni"}, -12.32, 7.2},
      {{"Co", "Cr", "Fe", "Ni"}, -3.75, 8.25},
      {{"Co", "Cr", "Cu", "Fe", "Ni"}, 3.2, 8.8},
      {{"Nb", "Mo", "Ta", "W"}, -6.5, 5.5},
      {{"Hf", "Nb", "Ta", "Ti", "Zr"}, 2.72, 4.4},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const auto& s : c.components) name += s;
    SCOPED_TRACE(name);
    const double x = 1.0 / static_cast<double>(c.components.size());
    double dh = 0, vec = 0;
    for (size_t i = 0; i < c.components.size(); ++i) {
      const int zi = z_of(c.components[i]);
      vec += x * elements[zi - 1].vec;
      for (size_t j = i + 1; j < c.components.size(); ++j)
        dh += 4 * x * x * m[zi][z_of(c.components[j])];
    }
    EXPECT_NEAR(dh, c.dh, 1e-9);
    EXPECT_NEAR(vec, c.vec, 1e-9);
  }
}

// The data compiled into the library is the data folder, byte for byte.
TEST(BundledData, IsTheDataFolder) {
  const auto read = [](const std::string& name) {
    std::ifstream in(data_path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  EXPECT_EQ(hea::bundled_element_file(), read("dane_metali.txt"));
  EXPECT_EQ(hea::bundled_enthalpy_file(), read("enthalpy_table.txt"));
  EXPECT_EQ(hea::bundled_coverage_file(), read("enthalpy_coverage.tsv"));
}

// The 71 elements of the Takeuchi-Inoue table within the matrix; a pair with any other one, or
// with row 0 of the unknown symbols, has no value. Outside the matrix a pair is nan, not 0.
TEST(BundledData, CoverageOfTheMatrix) {
  const hea::EnthalpyCoverage coverage = hea::ReferenceData::bundled().coverage;
  ASSERT_TRUE(coverage.known);
  int covered = 0;
  for (int z = 0; z < hea::kMatrixSize; ++z) covered += coverage.covered[z];
  EXPECT_EQ(covered, 71);
  for (const auto& [z, lacks] : {std::pair{26, false}, {89, true}, {88, true}, {84, true},
                                 {0, true}, {90, false}, {92, false}, {-1, false}}) {
    SCOPED_TRACE(z);
    EXPECT_EQ(coverage.lacks_pairs(z), lacks);
  }
}

}  // namespace
