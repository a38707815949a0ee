// The run's shared state: the element table, the pair enthalpy matrix and the results store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "results.h"

// Element property table, one entry per record of "dane_metali.txt", all six lists in step.
// Written once by wpisuje_dane_pierwiastkow_do_vectorow() (elements.cpp) before any alloy is read;
// only read afterwards, from any number of threads.
extern std::vector<std::string> symbol;
extern std::vector<std::int32_t> liczba_atomowa;
extern std::vector<double> promien;        // atomic radius, any length unit (only ratios matter)
extern std::vector<double> pauling;        // Pauling electronegativity
extern std::vector<double> vec;            // valence electron concentration, electrons per atom
extern std::vector<double> temperatura_m;  // melting temperature, K

// Mixing enthalpy of element pairs, kJ/mol, indexed [Z of earlier component][Z of later one].
// All 0.0 at start; written once by wczytuje_tabele_entalpi_par() (enthalpy.cpp) after the element
// table is loaded; only read afterwards.
inline constexpr int kMatrixSize = 91;
extern double tablica_entalpi_par[kMatrixSize][kMatrixSize];

// Results of the interactive run, in list order: appended to by the list pass (alloy_list.cpp),
// read once by zapis_do_pliku() (results.cpp) after the key press.
extern ResultsStore wyniki;
