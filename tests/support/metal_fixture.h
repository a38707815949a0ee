// Data files for tests that need a realistic table: twelve common alloying metals with their
// properties and the pair mixing enthalpies between them.
#pragma once

#include <sstream>
#include <string>

namespace metal_fixture {

// Symbol, Z, radius (Angstrom), Pauling electronegativity, VEC, melting temperature (K).
inline constexpr const char* kTwelveMetals =
    "Al 13 1.432 1.61 3 933.47\n"
    "Co 27 1.251 1.88 9 1768\n"
    "Cr 24 1.249 1.66 6 2180\n"
    "Fe 26 1.241 1.83 8 1811\n"
    "Ni 28 1.246 1.91 10 1728\n"
    "Mn 25 1.350 1.55 7 1519\n"
    "Cu 29 1.278 1.90 11 1357.77\n"
    "Ti 22 1.462 1.54 4 1941\n"
    "V 23 1.316 1.63 5 2183\n"
    "Nb 41 1.429 1.6 5 2750\n"
    "Mo 42 1.363 2.16 6 2896\n"
    "Zr 40 1.603 1.33 4 2128\n";

// The twelve metals, then extra_records, then placeholders up to the 93 records the reader takes.
inline std::string element_file(const std::string& extra_records = "") {
  std::string text = std::string(kTwelveMetals) + extra_records;
  int records = 0;
  for (char c : text) records += c == '\n';
  for (int k = records; k < 93; ++k) text += "Q" + std::to_string(k) + " 0 0 0 0 0\n";
  return text;
}

// Mixing enthalpies (kJ/mol) of the 66 pairs of the twelve metals, by atomic number.
inline constexpr int kPairs[][3] = {
    {13, 27, -19}, {13, 24, -10}, {13, 26, -11}, {13, 28, -22}, {13, 25, -19}, {13, 29, -1},
    {13, 22, -30}, {13, 23, -16}, {13, 41, -18}, {13, 42, -5},  {13, 40, -44}, {27, 24, -4},
    {27, 26, -1},  {27, 28, 0},   {27, 25, -5},  {27, 29, 6},   {27, 22, -28}, {27, 23, -14},
    {27, 41, -25}, {27, 42, -5},  {27, 40, -41}, {24, 26, -1},  {24, 28, -7},  {24, 25, 2},
    {24, 29, 12},  {24, 22, -7},  {24, 23, -2},  {24, 41, -7},  {24, 42, 0},   {24, 40, -12},
    {26, 28, -2},  {26, 25, 0},   {26, 29, 13},  {26, 22, -17}, {26, 23, -7},  {26, 41, -16},
    {26, 42, -2},  {26, 40, -25}, {28, 25, -8},  {28, 29, 4},   {28, 22, -35}, {28, 23, -18},
    {28, 41, -30}, {28, 42, -7},  {28, 40, -49}, {25, 29, 4},   {25, 22, -8},  {25, 23, -1},
    {25, 41, -4},  {25, 42, 5},   {25, 40, -15}, {29, 22, -9},  {29, 23, 5},   {29, 41, 3},
    {29, 42, 19},  {29, 40, -23}, {22, 23, -2},  {22, 41, 2},   {22, 42, -4},  {22, 40, 0},
    {23, 41, -1},  {23, 42, 0},   {23, 40, -4},  {41, 42, -6},  {41, 40, 4},   {42, 40, -6}};

// The 91 x 91 matrix as text, row by row, both triangles filled, every other pair 0.
inline std::string enthalpy_file() {
  double h[91][91] = {};
  for (const auto& p : kPairs) h[p[0]][p[1]] = h[p[1]][p[0]] = p[2];
  std::ostringstream text;
  for (const auto& row : h) {
    for (double entry : row) text << entry << ' ';
    text << '\n';
  }
  return text.str();
}

}  // namespace metal_fixture
