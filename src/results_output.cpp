// The batch results output and the removal of its temporary file when the run is interrupted.
#include "results_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "diagnostics.h"
#include "results.h"

namespace {

// The path of the temporary results file, for the signal handler to remove it.
char pending_path[4096];

void remove_pending_and_reraise(int sig) {
  ::unlink(pending_path);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

bool ResultsOutput::open(const std::string& path) {
  target = path;
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (path == "-") {
    fd = STDOUT_FILENO;
  } else if (exists && S_ISDIR(info.st_mode)) {
    warn(describe(path, 0, "to katalog; wyniki nie moga go zastapic"));
    return false;
  } else if (exists && !S_ISREG(info.st_mode)) {
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);  // a device or a pipe: written in place
  } else {
    return open_temporary(exists);
  }
  if (fd < 0)
    warn(describe(path, 0, std::string("nie udalo sie otworzyc wyjscia: ") + std::strerror(errno)));
  return fd >= 0;
}

bool ResultsOutput::open_temporary(bool exists) {
  if (exists) {  // through a symbolic link: replace the file it points to, keep the link
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(target, error);
    if (!error) target = real.string();
  }
  temporary = target + ".tmp-XXXXXX";
  fd = mkstemp(temporary.data());
  if (fd < 0) {
    warn(describe(target, 0, std::string("nie udalo sie utworzyc pliku wynikow: ") +
                                 std::strerror(errno)));
    temporary.clear();
    return false;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  fchmod(fd, 0666 & ~mask);  // the permissions a plainly created file would have
  std::snprintf(pending_path, sizeof pending_path, "%s", temporary.c_str());
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, remove_pending_and_reraise);
  return true;
}

bool ResultsOutput::write(std::string_view bytes) {
  if (write_all(fd, bytes)) return true;
  warn(describe(target == "-" ? "(wyjscie standardowe)" : target, 0,
                std::string("nie udalo sie zapisac wynikow: ") + std::strerror(errno)));
  return false;
}

bool ResultsOutput::finish() {
  const bool closed = fd == STDOUT_FILENO || ::close(fd) == 0;
  fd = -1;
  if (temporary.empty() && closed) return true;
  if (closed && ::rename(temporary.c_str(), target.c_str()) == 0) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
    return true;
  }
  warn(describe(target, 0, std::string("nie udalo sie zapisac pliku wynikow: ") +
                               std::strerror(errno)));
  abandon();
  return false;
}

void ResultsOutput::abandon() {
  if (temporary.empty()) return;
  if (fd >= 0) ::close(fd);
  fd = -1;
  ::unlink(temporary.c_str());
}
