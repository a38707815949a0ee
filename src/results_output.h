// The batch results output: standard output, a device written in place, or a file that takes
// its name only once complete.
#pragma once

#include <string>
#include <string_view>

// With a regular file (or a new one) as the target, the table goes to a temporary file beside it
// that is renamed into place only when complete, so a failed or interrupted run leaves no partial
// table and an earlier one stays as it was. Every failure is reported on stderr.
struct ResultsOutput {
  std::string target;     // the path given ("-": standard output), or the file a link points to
  std::string temporary;  // the file written meanwhile; empty when writing in place
  int fd = -1;

  // Opens "-" (standard output), a device or FIFO in place, or a temporary file beside a regular
  // one; a directory is refused. SIGINT, SIGTERM and SIGHUP then remove the temporary file.
  bool open(const std::string& path);
  bool write(std::string_view bytes);
  // Closes the output and renames the temporary file into place.
  bool finish();
  // Removes the temporary file, leaving the target as it was.
  void abandon();

 private:
  bool open_temporary(bool exists);
};
