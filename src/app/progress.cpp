// The progress line of a long batch or grid run.
#include "progress.h"

#include <cstdio>
#include <string>

#include "io/translation.h"

namespace hea {

void Progress::update(std::uint64_t rows, std::uint64_t bytes_done) {
  if (!enabled) return;
  const Clock::time_point now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - start).count();
  if (seconds < 1.0 || now - last_draw < std::chrono::milliseconds(100)) return;
  last_draw = now;
  const auto whole = [](double x) { return std::to_string(static_cast<long long>(x + 0.5)); };
  const std::string rate = whole(static_cast<double>(rows) / seconds);
  std::string line =
      "\rhea-params: " +
      (total_alloys > 0
           ? fill(tr("{1} of {2} alloys, {3} alloys/s"),
                  {std::to_string(rows), std::to_string(total_alloys), rate})
           : fill(tr("{1} alloys, {2} alloys/s"), {std::to_string(rows), rate}));
  const std::uint64_t total = total_alloys > 0 ? total_alloys : total_bytes;
  const std::uint64_t done = total_alloys > 0 ? rows : bytes_done;
  if (total > 0 && done > 0 && done <= total) {
    const double left =
        seconds * static_cast<double>(total - done) / static_cast<double>(done);
    const double percent = 100.0 * static_cast<double>(done) / static_cast<double>(total);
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
