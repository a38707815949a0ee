// Definitions of the run's shared state (described in globals.h).
#include "globals.h"

std::vector<std::string> symbol;
std::vector<std::int32_t> liczba_atomowa;
std::vector<double> promien;
std::vector<double> pauling;
std::vector<double> vec;
std::vector<double> temperatura_m;

double tablica_entalpi_par[kMatrixSize][kMatrixSize] = {};

ResultsStore wyniki;
