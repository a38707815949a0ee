// A results file that takes its name only once complete: standard output, a device written in
// place, or a temporary file beside the target renamed into place at the end.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace hea {

// With a regular file (or a new one) as the target, the table goes to a temporary file beside it
// that is renamed into place only when complete, so a failed or interrupted run leaves no partial
// table and an earlier one stays as it was, with its permission bits and, where allowed, its
// owner. A chain of symbolic links keeps its place: the file at its end is replaced, or created
// when the last link dangles. Devices and FIFOs are written in place (renaming onto /dev/full as
// root would replace the device node). A path that is the very file standard output or error
// already is (/dev/stdout under ">>log") is written through that descriptor, as "-" is.
class OutputFile {
 public:
  enum class Error {
    none,
    is_directory,      // the target is a directory
    same_as_input,     // the target is one of the inputs (same_input() says which)
    output_closed,     // "-" while standard output is closed or open for reading only
    write_protected,   // an existing file this user may not write to (as the shell's > says)
    open_failed,       // a device or FIFO could not be opened, or the links do not resolve
    create_failed,     // a new file (its temporary file) could not be created
    temporary_failed,  // the temporary file to replace an existing file could not be created
    write_failed,
    finish_failed,     // closing or renaming failed
  };

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // abandons an unfinished file

  // Opens "-" (standard output) or the path; a file to replace or create waits for
  // create_temporary(). A regular file or FIFO that is one of the inputs (paths, "-" for
  // standard input; empty ones are skipped) is refused: it would be replaced, or fed the results,
  // while or after being read. Standard input is always an input, listed or not: same_input()
  // is then inputs.size(). An existing file that this user may not write to is refused as the
  // shell's > refuses it, rather than replaced by a new file. On failure error() and
  // error_number() say why.
  bool open(const std::string& path, std::span<const std::string> inputs = {});
  // Creates the temporary file of a file to replace or create; true at once when the output is
  // written in place. write() calls it when it has not been called.
  bool create_temporary();
  bool write(std::string_view bytes);
  // Closes the output and renames the temporary file into place.
  bool finish();
  // Removes the temporary file, leaving the target as it was.
  void abandon();

  // The file at the end of the path's symbolic links (the path itself when it is none).
  const std::string& target() const { return target_; }
  const std::string& temporary() const { return temporary_; }  // empty when written in place
  bool to_standard_output() const { return target_ == "-"; }
  // True when the table goes to a terminal, where a progress line would cut into its rows.
  bool to_terminal() const;
  // True when an existing file is replaced (its temporary file holds its mode).
  bool replaces_file() const { return replaces_; }
  Error error() const { return error_; }
  int error_number() const { return errno_; }
  // With Error::same_as_input: the place of the input in the inputs given, or their count for
  // standard input.
  std::size_t same_input() const { return same_input_; }

 private:
  bool open_existing(const struct stat& info, std::span<const std::string> inputs);
  bool borrow(int fd, const struct stat& info, std::span<const std::string> inputs);
  // False, with Error::same_as_input, when info is a regular file or FIFO that an input is.
  bool differs_from_inputs(const struct stat& info, std::span<const std::string> inputs);
  bool fail(Error error);

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool borrowed_ = false;      // a standard descriptor, never closed here
  bool to_create_ = false;     // a temporary file is still to be created
  bool replaces_ = false;
  struct stat replaced_ {};    // the file replaced: its mode and owner go to the new one
  Error error_ = Error::none;
  int errno_ = 0;
  std::size_t same_input_ = 0;
};

}  // namespace hea
