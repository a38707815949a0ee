// The batch mode: an alloy list streamed through all cores into a results table.
#pragma once

#include "options.h"

namespace hea {

// Runs the batch described by the options; returns the exit status: 0 done, 1 a file could not
// be read or written, 2 an error under --strict.
int run_batch(const BatchOptions& options);

}  // namespace hea
