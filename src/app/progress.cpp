// The progress line of a long batch run.
#include "progress.h"

#include <cstdio>

namespace hea {

void Progress::update(std::uint64_t rows, std::uint64_t bytes_done) {
  if (!enabled) return;
  const Clock::time_point now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - start).count();
  if (seconds < 1.0 || now - last_draw < std::chrono::milliseconds(100)) return;
  last_draw = now;
  const double rate = static_cast<double>(rows) / seconds;
  std::fprintf(stderr, "\rhea-params: %llu stopow, %.0f stopow/s",
               static_cast<unsigned long long>(rows), rate);
  if (total_bytes > 0 && bytes_done > 0 && bytes_done <= total_bytes) {
    const double left = seconds * static_cast<double>(total_bytes - bytes_done) /
                        static_cast<double>(bytes_done);
    std::fprintf(stderr, ", %.0f%%, pozostalo ok. %.0f s",
                 100.0 * static_cast<double>(bytes_done) / static_cast<double>(total_bytes), left);
  }
  std::fputs("\033[K", stderr);
  shown = true;
}

void Progress::clear() {
  if (!shown) return;
  std::fputs("\r\033[K", stderr);
  shown = false;
}

}  // namespace hea
