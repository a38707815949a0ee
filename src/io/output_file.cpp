// A results file that takes its name only once complete.
#include "hea/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "hea/results_store.h"

namespace hea {

OutputFile::~OutputFile() {
  if (!temporary_.empty()) abandon();
}

bool OutputFile::fail(Error error) {
  error_ = error;
  errno_ = errno;
  return false;
}

bool OutputFile::open(const std::string& path) {
  target_ = path;
  if (path == "-") {
    fd_ = STDOUT_FILENO;
    return true;
  }
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return fail(Error::is_directory);
  }
  if (!exists || S_ISREG(info.st_mode)) return open_temporary(exists);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);  // a device or a pipe: written in place
  return fd_ >= 0 || fail(Error::open_failed);
}

bool OutputFile::open_temporary(bool exists) {
  if (exists) {  // through a symbolic link: replace the file it points to, keep the link
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(target_, error);
    if (!error) target_ = real.string();
  }
  temporary_ = target_ + ".tmp-XXXXXX";
  fd_ = mkstemp(temporary_.data());
  if (fd_ < 0) {
    temporary_.clear();
    return fail(Error::temporary_failed);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  fchmod(fd_, 0666 & ~mask);  // the permissions a plainly created file would have
  return true;
}

bool OutputFile::write(std::string_view bytes) {
  return write_all(fd_, bytes) || fail(Error::write_failed);
}

bool OutputFile::finish() {
  const bool closed = fd_ == STDOUT_FILENO || ::close(fd_) == 0;
  fd_ = -1;
  if (temporary_.empty() && closed) return true;
  if (closed && ::rename(temporary_.c_str(), target_.c_str()) == 0) {
    temporary_.clear();
    return true;
  }
  fail(Error::finish_failed);
  abandon();
  return false;
}

void OutputFile::abandon() {
  if (fd_ >= 0 && fd_ != STDOUT_FILENO) ::close(fd_);
  fd_ = -1;
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace hea
