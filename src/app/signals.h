// The program's signal handling around its output: a temporary results file removed when the
// run is ended by a signal, and end signals held back while a results file is written.
#pragma once

#include <csignal>
#include <string>

namespace hea {

// From now until release_temporary_file(), SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE remove
// the file at path and then end the program by the same signal. False (nothing armed) when the path is
// longer than the handler's fixed room for it.
bool remove_on_end_signal(const std::string& path);
// Puts the default dispositions back: the file is renamed or removed.
void release_temporary_file();

// A file size limit (ulimit -f) would end the program by SIGXFSZ, with no word and a cut file;
// ignored, the write fails with EFBIG, which is reported.
void ignore_file_size_signal();

// Holds back SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE for its lifetime, so that a results
// file is never left cut short by them: one that comes meanwhile takes effect once the file is complete.
class EndSignalsHeld {
 public:
  EndSignalsHeld();
  ~EndSignalsHeld();
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace hea
