// The progress line of a long batch run.
#include "progress.h"

#include <cstdio>
#include <string>

#include "hea/translation.h"

namespace hea {

void Progress::update(std::uint64_t rows, std::uint64_t bytes_done) {
  if (!enabled) return;
  const Clock::time_point now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - start).count();
  if (seconds < 1.0 || now - last_draw < std::chrono::milliseconds(100)) return;
  last_draw = now;
  const auto whole = [](double x) { return std::to_string(static_cast<long long>(x + 0.5)); };
  std::string line = "\rhea-params: " + fill(tr("{1} alloys, {2} alloys/s"),
                                             {std::to_string(rows),
                                              whole(static_cast<double>(rows) / seconds)});
  if (total_bytes > 0 && bytes_done > 0 && bytes_done <= total_bytes) {
    const double left = seconds * static_cast<double>(total_bytes - bytes_done) /
                        static_cast<double>(bytes_done);
    const double percent =
        100.0 * static_cast<double>(bytes_done) / static_cast<double>(total_bytes);
    line += fill(tr(", {1}%, about {2} s left"), {whole(percent), whole(left)});
  }
  line += "\033[K";
  std::fputs(line.c_str(), stderr);
  shown = true;
}

void Progress::clear() {
  if (!shown) return;
  std::fputs("\r\033[K", stderr);
  shown = false;
}

}  // namespace hea
