// The batch mode: an alloy list streamed through all cores into a results table.
#pragma once

#include "options.h"

// Runs the batch described by the options; returns the exit status: 0 done, 1 a file could not
// be read or written, kExitUsage an error under --strict.
int run_batch(const BatchOptions& options);
