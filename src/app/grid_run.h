// The grid subcommand: the compositions of a grid evaluated on all cores, filtered, ranked or
// counted, into a results table.
#pragma once

#include "options.h"

namespace hea {

// Runs the grid the options describe (options.grid set); returns the exit status: 0 done, 1 a
// file could not be read or written, 2 a wrong use.
int run_grid(const BatchOptions& options);

}  // namespace hea
