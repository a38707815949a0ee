// The program's signal handling around its output.
#include "signals.h"

#include <unistd.h>

#include <cstring>
#include <iterator>

namespace hea {
namespace {

// SIGPIPE too: a reader of standard output or error that goes away ends the run as it would
// any program, but not before the temporary file is gone.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// The path of the temporary results file, for the signal handler; empty when none is pending.
// Globals of the program (not of the library): a signal handler can reach nothing else.
char pending_path[4096];
// The dispositions replaced, put back on release. A signal that was ignored (as SIGHUP under
// nohup) stays ignored.
struct sigaction replaced[std::size(kEndSignals)];

void remove_pending_and_reraise(int sig) {
  if (pending_path[0] != '\0') ::unlink(pending_path);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void catch_unless_ignored(std::size_t k) {
  struct sigaction on_end = {};
  on_end.sa_handler = remove_pending_and_reraise;
  sigemptyset(&on_end.sa_mask);
  sigaction(kEndSignals[k], nullptr, &replaced[k]);
  if (replaced[k].sa_handler != SIG_IGN) sigaction(kEndSignals[k], &on_end, nullptr);
}

}  // namespace

bool remove_on_end_signal(const std::string& path) {
  if (path.size() >= sizeof pending_path) return false;
  std::memcpy(pending_path, path.c_str(), path.size() + 1);
  for (std::size_t k = 0; k < std::size(kEndSignals); ++k) catch_unless_ignored(k);
  return true;
}

void release_temporary_file() {
  if (pending_path[0] == '\0') return;
  for (std::size_t k = 0; k < std::size(kEndSignals); ++k)
    sigaction(kEndSignals[k], &replaced[k], nullptr);
  pending_path[0] = '\0';
}

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

EndSignalsHeld::EndSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : kEndSignals) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &before_);
}

EndSignalsHeld::~EndSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace hea
