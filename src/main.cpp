// hea-params: the empirical design parameters of multi-component alloys, from a list of formulas
// to a tab-separated table.
#include <unistd.h>

#include <iostream>

#include "alloy_list.h"
#include "console.h"
#include "elements.h"
#include "enthalpy.h"
#include "results.h"

int main() {
  std::ios::sync_with_stdio(false);
  Echo echo{std::cout, isatty(STDOUT_FILENO) == 1};

  wpisuje_dane_pierwiastkow_do_vectorow();
  wczytuje_tabele_entalpi_par();
  wczytuje_liste_do_przeliczenia(echo);
  echo.line("Wcisnij ENTER by zapisac i wyjsc.");
  std::cout.flush();
  if (czekam_na_klawisz() == KeyWait::console_closed) return 1;
  return zapis_do_pliku() ? 0 : 1;
}
