// A results file that takes its name only once complete.
#include "io/output_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>

#include "io/results_store.h"

namespace hea {
namespace {

// Two names of one file: the same inode on the same device.
bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Standard output or error when info is the very file it writes to, else -1. Opening that file
// anew would write over what the shell put there (">>log" appends; a new file replaces the log).
int standard_descriptor(const struct stat& info) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open_file {};
    if (fstat(fd, &open_file) == 0 && same_file(info, open_file)) return fd;
  }
  return -1;
}

// The folder part of a path with its final slash; empty for a bare name.
std::string_view folder_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// Follows a chain of symbolic links to the path at its end, which need not exist (a dangling
// link names the file to create). A relative link is read from the folder the link is in. False,
// with errno set, on a link that cannot be read or a chain longer than the kernel follows (40).
bool follow_links(std::string& path) {
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char link[PATH_MAX];
    const ssize_t size = ::readlink(path.c_str(), link, sizeof link);
    if (size < 0) return false;
    if (size == static_cast<ssize_t>(sizeof link)) {
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string_view to(link, static_cast<std::size_t>(size));
    path = to.starts_with('/') ? std::string(to) : std::string(folder_of(path)) += to;
  }
  errno = ELOOP;
  return false;
}

// "folder/name.tmp-XXXXXX", the name cut so that the whole stays within NAME_MAX (255 bytes).
std::string temporary_pattern(const std::string& target) {
  constexpr std::string_view kSuffix = ".tmp-XXXXXX";
  const std::string_view folder = folder_of(target);
  std::string_view name = std::string_view(target).substr(folder.size());
  if (name.size() > NAME_MAX - kSuffix.size()) name = name.substr(0, NAME_MAX - kSuffix.size());
  return (std::string(folder) += name) += kSuffix;
}

// Creates a new file named after the pattern, its six final X's replaced by random letters, as
// a plain open() creates a file: mode 0666 less the umask, or the folder's default ACL (mkstemp
// makes 0600, and reading the umask means setting it). The descriptor, or -1 with errno set.
int create_unique_file(std::string& name) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uint64_t state = 0;
  if (getrandom(&state, sizeof state, GRND_NONBLOCK) != sizeof state)
    state = static_cast<std::uint64_t>(std::time(nullptr)) ^ (std::uint64_t(::getpid()) << 32);
  for (int attempt = 0; attempt < 100; ++attempt) {
    state += 0x9E3779B97F4A7C15ull;  // splitmix64
    std::uint64_t bits = (state ^ (state >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    for (std::size_t k = name.size() - 6; k < name.size(); ++k, bits /= 62)
      name[k] = kLetters[bits % 62];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The replaced file's owner, then its permission bits (a change of owner clears set-user-ID).
// Only root may give a file away; anyone else is refused (EPERM) unless the owner is already
// theirs, and the file then stays theirs, as any file they create.
void keep_owner_and_mode(int fd, const struct stat& replaced) {
  [[maybe_unused]] const int refused = ::fchown(fd, replaced.st_uid, replaced.st_gid);
  ::fchmod(fd, replaced.st_mode & 07777);
}

}  // namespace

OutputFile::~OutputFile() {
  if (!temporary_.empty()) abandon();
}

bool OutputFile::fail(Error error) {
  error_ = error;
  errno_ = errno;
  return false;
}

bool OutputFile::open(const std::string& path, std::span<const std::string> inputs) {
  target_ = path;
  struct stat info {};
  if (path == "-") {
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY || fstat(STDOUT_FILENO, &info) != 0) {
      errno = EBADF;
      return fail(Error::output_closed);
    }
    return borrow(STDOUT_FILENO, info, inputs);
  }
  if (::stat(path.c_str(), &info) == 0) {
    const int standard = standard_descriptor(info);
    if (standard >= 0) return borrow(standard, info, inputs);
  }
  if (!follow_links(target_)) return fail(Error::open_failed);
  if (::stat(target_.c_str(), &info) != 0) {
    to_create_ = true;  // a new file; a path that cannot be one fails as it is created
    return true;
  }
  return open_existing(info, inputs);
}

bool OutputFile::borrow(int fd, const struct stat& info, std::span<const std::string> inputs) {
  if (!differs_from_inputs(info, inputs)) return false;
  fd_ = fd;
  borrowed_ = true;
  return true;
}

bool OutputFile::open_existing(const struct stat& info, std::span<const std::string> inputs) {
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return fail(Error::is_directory);
  }
  if (!differs_from_inputs(info, inputs)) return false;
  if (S_ISREG(info.st_mode)) {
    // The new file would take the old one's name and mode whatever its permission bits say. A
    // read-only file system is said of the folder, where the temporary file cannot go.
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
      return fail(Error::write_protected);
    to_create_ = replaces_ = true;
    replaced_ = info;
    return true;
  }
  fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);  // a device or a pipe: written in place
  return fd_ >= 0 || fail(Error::open_failed);
}

bool OutputFile::differs_from_inputs(const struct stat& info, std::span<const std::string> inputs) {
  // A FIFO written while it is read feeds the results back in as list lines; a device such as
  // /dev/null may well be both.
  if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) return true;
  for (std::size_t k = 0; k <= inputs.size(); ++k) {  // and last, standard input
    struct stat input {};
    const std::string_view name = k < inputs.size() ? std::string_view(inputs[k]) : "-";
    const bool known = name == "-" ? fstat(STDIN_FILENO, &input) == 0
                                   : !name.empty() && ::stat(inputs[k].c_str(), &input) == 0;
    if (known && same_file(info, input)) {
      same_input_ = k;
      errno = EEXIST;
      return fail(Error::same_as_input);
    }
  }
  return true;
}

bool OutputFile::create_temporary() {
  if (!to_create_) return true;
  to_create_ = false;
  temporary_ = temporary_pattern(target_);
  fd_ = create_unique_file(temporary_);
  if (fd_ < 0) {
    fail(replaces_ ? Error::temporary_failed : Error::create_failed);
    temporary_.clear();
    return false;
  }
  if (replaces_) keep_owner_and_mode(fd_, replaced_);
  return true;
}

bool OutputFile::write(std::string_view bytes) {
  if (!create_temporary()) return false;
  return write_all(fd_, bytes) || fail(Error::write_failed);
}

bool OutputFile::finish() {
  if (!create_temporary()) return false;
  const bool closed = borrowed_ || ::close(fd_) == 0;
  fd_ = -1;
  if (closed && (temporary_.empty() || ::rename(temporary_.c_str(), target_.c_str()) == 0)) {
    temporary_.clear();
    return true;
  }
  fail(Error::finish_failed);
  abandon();
  return false;
}

bool OutputFile::to_terminal() const { return fd_ >= 0 && ::isatty(fd_) == 1; }

void OutputFile::abandon() {
  if (fd_ >= 0 && !borrowed_) ::close(fd_);
  fd_ = -1;
  to_create_ = false;
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace hea
