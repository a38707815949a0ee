// hea-params: the empirical design parameters of multi-component alloys, from a list of formulas
// to a results table. With no arguments, the interactive run in the working directory; with
// arguments, the batch mode, or with the grid subcommand the screening of a composition grid.
#include "batch_run.h"
#include "grid_run.h"
#include "interactive_run.h"
#include "language.h"
#include "options.h"

int main(int argc, char** argv) {
  hea::use_the_users_language();
  if (argc <= 1) return hea::run_interactive();
  int exit_status = 0;
  const auto options = hea::parse_options(argc, argv, exit_status);
  if (!options) return exit_status;
  return options->grid ? hea::run_grid(*options) : hea::run_batch(*options);
}
