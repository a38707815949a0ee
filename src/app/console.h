// The console: the echo of the interactive run and the single unechoed key read.
#pragma once

#include <ostream>
#include <string_view>

namespace hea {

// Lines of the console transcript. On a terminal every line is flushed as it is written;
// into a pipe or a file the stream may buffer (it is flushed before the key wait and at exit).
struct Echo {
  std::ostream& out;
  bool flush_lines;
  void write(std::string_view lines) {
    out << lines;
    if (flush_lines) out.flush();
  }
};

enum class KeyWait { pressed, console_closed };

// Waits for one key. On a terminal: one byte read in raw mode, without echo and without Enter;
// the terminal's settings come back after it, also when SIGINT or SIGTERM ends the program during
// the wait. Otherwise one byte of standard input; its end or a read error ends the wait as well.
// console_closed: the terminal went away before a key was pressed.
KeyWait wait_for_key();

}  // namespace hea
