// The pair enthalpy matrix: loading "enthalpy_table.txt".
#pragma once

#include <istream>
#include <string_view>

#include "diagnostics.h"

inline constexpr const char* kEnthalpyFile = "enthalpy_table.txt";

// Loads the matrix from kEnthalpyFile in the working directory. A missing file leaves every pair
// at 0 and says so on stderr (every alloy's mixing enthalpy would silently be 0).
void wczytuje_tabele_entalpi_par();

// Reads 91 x 91 numbers, row by row, with classic-locale stream extraction into
// tablica_entalpi_par, which it first sets to 0. After a word that is not a number (stored as 0)
// or the end of the file the remaining entries stay 0; a note says where.
void parse_enthalpy_matrix(std::istream& entalpie, std::string_view file_name, Notes& notes);
