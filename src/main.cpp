// hea-params: the empirical design parameters of multi-component alloys, from a list of formulas
// to a tab-separated table. With no arguments, the interactive run in the working directory;
// with arguments, the batch mode.
#include <unistd.h>

#include <iostream>

#include "alloy_list.h"
#include "batch.h"
#include "console.h"
#include "elements.h"
#include "enthalpy.h"
#include "options.h"
#include "results.h"

namespace {

int run_interactive() {
  std::ios::sync_with_stdio(false);
  Echo echo{std::cout, isatty(STDOUT_FILENO) == 1};

  wpisuje_dane_pierwiastkow_do_vectorow();
  wczytuje_tabele_entalpi_par();
  wczytuje_liste_do_przeliczenia(echo);
  echo.write("Wcisnij ENTER by zapisac i wyjsc.\n");
  std::cout.flush();
  if (czekam_na_klawisz() == KeyWait::console_closed) return 1;
  return zapis_do_pliku() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc <= 1) return run_interactive();
  int exit_status = 0;
  const auto options = parse_options(argc, argv, exit_status);
  return options ? run_batch(*options) : exit_status;
}
