// The progress line of a long batch or grid run on a terminal: alloys done (of how many, when
// known), rate, time left.
#pragma once

#include <chrono>
#include <cstdint>

namespace hea {

struct Progress {
  using Clock = std::chrono::steady_clock;

  bool enabled = false;          // stderr is a terminal and nothing else is written there
  std::uint64_t total_bytes = 0;  // size of the list, 0 when not known (a pipe)
  std::uint64_t total_alloys = 0;  // alloys of the run when known before it (a grid), else 0
  Clock::time_point start = Clock::now();
  Clock::time_point last_draw{};
  bool shown = false;

  // Redraws the line, at most ten times a second and only once the run has taken a second. The
  // share done comes from the alloys when their total is known, else from the list's bytes.
  void update(std::uint64_t rows, std::uint64_t bytes_done);
  // Erases the line, before other text goes to stderr and at the end of the run.
  void clear();
};

}  // namespace hea
