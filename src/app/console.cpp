// The single unechoed key read: termios raw mode for one read on a terminal, else a plain read.
#include "console.h"

#include <csignal>
#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace hea {

namespace {

// The terminal settings to restore, and the signal dispositions replaced during the wait.
// Written by wait_for_key() before the raw read; read by the signal handler.
struct termios saved_terminal;
struct sigaction saved_int, saved_term;

void restore_and_reraise(int sig) {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void catch_end_signals() {
  struct sigaction on_end = {};
  on_end.sa_handler = restore_and_reraise;
  sigemptyset(&on_end.sa_mask);
  sigaction(SIGINT, &on_end, &saved_int);
  sigaction(SIGTERM, &on_end, &saved_term);
}

void release_end_signals() {
  sigaction(SIGINT, &saved_int, nullptr);
  sigaction(SIGTERM, &saved_term, nullptr);
}

// One byte of standard input; false at its end or on an error.
bool read_one_byte() {
  char key = 0;
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, &key, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

KeyWait wait_on_terminal() {
  struct termios raw = saved_terminal;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  catch_end_signals();
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  const bool pressed = read_one_byte();
  tcflush(STDIN_FILENO, TCIFLUSH);  // the rest of a key's escape sequence goes with it
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  release_end_signals();
  return pressed ? KeyWait::pressed : KeyWait::console_closed;
}

}  // namespace

KeyWait wait_for_key() {
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_terminal) == 0)
    return wait_on_terminal();
  read_one_byte();
  return KeyWait::pressed;
}

}  // namespace hea
