// A results file that takes its name only once complete: standard output, a device written in
// place, or a temporary file beside the target renamed into place at the end.
#pragma once

#include <string>
#include <string_view>

namespace hea {

// With a regular file (or a new one) as the target, the table goes to a temporary file beside it
// that is renamed into place only when complete, so a failed or interrupted run leaves no partial
// table and an earlier one stays as it was. A symbolic link keeps its place: the file it points
// to is replaced. Devices and FIFOs are written in place (renaming onto /dev/full as root would
// replace the device node).
class OutputFile {
 public:
  enum class Error {
    none,
    is_directory,      // the target is a directory
    open_failed,       // a device or FIFO could not be opened
    temporary_failed,  // the temporary file could not be created
    write_failed,
    finish_failed,     // closing or renaming failed
  };

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // abandons an unfinished file

  // Opens "-" (standard output) or the path. On failure error() and error_number() say why.
  bool open(const std::string& path);
  bool write(std::string_view bytes);
  // Closes the output and renames the temporary file into place.
  bool finish();
  // Removes the temporary file, leaving the target as it was.
  void abandon();

  const std::string& target() const { return target_; }        // a link's target when replaced
  const std::string& temporary() const { return temporary_; }  // empty when written in place
  bool to_standard_output() const { return target_ == "-"; }
  Error error() const { return error_; }
  int error_number() const { return errno_; }

 private:
  bool open_temporary(bool exists);
  bool fail(Error error);

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  Error error_ = Error::none;
  int errno_ = 0;
};

}  // namespace hea
