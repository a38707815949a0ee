// How many worker threads a run takes when it is not told: one rule for the program and the
// Python module.
#pragma once

#include <algorithm>

namespace hea {

// Worker threads for a machine of that many usable cores: all but one, which the reader and
// writer threads (mostly waiting on I/O) share; every core up to two.
inline unsigned default_jobs(unsigned cores) {
  cores = std::max(1u, cores);
  return cores <= 2 ? cores : cores - 1;
}

}  // namespace hea
