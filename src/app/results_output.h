// The results file of a run (batch or grid): opened with its temporary file armed against end
// signals, written with the failure reported, then renamed into place or abandoned.
#pragma once

#include <string>
#include <string_view>

#include "exit_status.h"
#include "hea/output_file.h"

namespace hea {

// Opens "-" or the path; false, with the message printed, when it cannot be opened.
bool open_output(OutputFile& out, const std::string& path);

// Writes the bytes; false, with the message printed, when the write fails.
bool write_output(OutputFile& out, std::string_view bytes);

// Closes the output and renames the temporary file into place; false, with the message printed,
// when that fails.
bool finish_output(OutputFile& out);

// Removes the temporary file: a failed or stopped run leaves an earlier file as it was.
void abandon_output(OutputFile& out);

// Opens the output at path, runs write(OutputFile&) -> exit status, and then finishes the file
// when the status is 0 or abandons it otherwise. Returns the run's exit status.
template <class Write>
int write_results(const std::string& path, Write&& write) {
  OutputFile out;
  if (!open_output(out, path)) return kExitFailure;
  int status = write(out);
  if (status != kExitOk) abandon_output(out);
  else if (!finish_output(out)) status = kExitFailure;
  return status;
}

}  // namespace hea
