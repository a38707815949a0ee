// hea-params: the empirical design parameters of multi-component alloys, from a list of formulas
// to a results table. With no arguments, the interactive run in the working directory; with
// arguments, the batch mode, or with the grid subcommand the screening of a composition grid.
#include <exception>
#include <new>

#include "batch_run.h"
#include "diagnostics.h"
#include "exit_status.h"
#include "grid_run.h"
#include "io/translation.h"
#include "interactive_run.h"
#include "language.h"
#include "options.h"
#include "standard_descriptors.h"

namespace {

int run(int argc, char** argv) {
  if (argc <= 1) return hea::run_interactive();
  int exit_status = 0;
  const auto options = hea::parse_options(argc, argv, exit_status);
  if (!options) return exit_status;
  return options->grid ? hea::run_grid(*options) : hea::run_batch(*options);
}

}  // namespace

// The last resort: whatever a run throws ends it with a message and exit status 1, after the
// unwinding has removed a temporary results file, rather than an abort that would leave it.
int main(int argc, char** argv) {
  hea::occupy_closed_standard_descriptors();
  hea::use_the_users_language();
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    hea::print_warning(hea::tr("out of memory; the run stops here"));
  } catch (const std::exception& error) {
    hea::print_warning(hea::fill(hea::tr("the run stops here: {1}"), {error.what()}));
  } catch (...) {
    hea::print_warning(hea::tr("the run stops here"));
  }
  return hea::kExitFailure;
}
