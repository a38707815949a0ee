// The pair enthalpy matrix: the reader of "enthalpy_table.txt".
#include "enthalpy.h"

#include <fstream>
#include <locale>
#include <string>

#include "globals.h"
#include "input_file.h"

void parse_enthalpy_matrix(std::istream& entalpie, std::string_view file_name, Notes& notes) {
  for (auto& row : tablica_entalpi_par)
    for (double& entry : row) entry = 0.0;
  entalpie.imbue(std::locale::classic());
  skip_byte_order_mark(entalpie);
  ValueReader reader{entalpie, notes, file_name, "; dalsze pary maja entalpie 0", {}};
  for (int i = 0; i < kMatrixSize; ++i) {
    for (int j = 0; j < kMatrixSize; ++j) {
      if (entalpie) {
        reader.place = "liczba " + std::to_string(i * kMatrixSize + j + 1) + " (wiersz " +
                       std::to_string(i) + ", kolumna " + std::to_string(j) + ")";
      }
      reader.read(tablica_entalpi_par[i][j]);
    }
  }
}

void wczytuje_tabele_entalpi_par() {
  Notes notes;
  std::ifstream entalpie;
  if (!open_input(entalpie, kEnthalpyFile)) {
    notes.add(describe(
        kEnthalpyFile, 0,
        "nie udalo sie otworzyc pliku; entalpia mieszania kazdego stopu wyniesie 0"));
  } else {
    parse_enthalpy_matrix(entalpie, kEnthalpyFile, notes);
  }
  print_notes(notes);
}
