// The element property table: loading "dane_metali.txt" and looking elements up by symbol.
#pragma once

#include <istream>
#include <string_view>

#include "diagnostics.h"

inline constexpr const char* kElementFile = "dane_metali.txt";
inline constexpr int kElementRecords = 93;   // records read from the file
inline constexpr int kSearchedRecords = 92;  // records the lookup examines (the 93rd never)

// Loads the table from kElementFile in the working directory; prints the console message when
// the file cannot be opened and leaves the table empty.
void wpisuje_dane_pierwiastkow_do_vectorow();

// Reads exactly 93 records of six words (symbol, Z, radius, electronegativity, VEC, Tm) with
// classic-locale stream extraction into the element globals, replacing what they held. Once a
// read fails, the remaining records repeat the last values held; a note says where it failed.
void parse_element_records(std::istream& plik, std::string_view file_name, Notes& notes);

// Empties the table (the state before loading, and after a missing file).
void clear_element_table();

// The record whose symbol equals sym exactly, the last of several among the searched records;
// -1 when none matches. Constant time.
int find_element(std::string_view sym);

// Names the properties of record k that are 0, that is missing ("" when none is).
std::string missing_properties(int k);
