// The results file of either run: opened through hea::OutputFile with its messages, its
// temporary file removed by an end signal, renamed into place or abandoned.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "exit_status.h"
#include "io/output_file.h"
#include "io/translation.h"
#include "signals.h"

namespace hea {

// The files a run reads, in this order: the alloy list, the element data file, the pair enthalpy
// matrix. "-" is standard input; an empty path (bundled data) is no file.
using RunInputs = std::array<std::string, 3>;

// Opens the results file at path and creates its temporary file, which SIGINT, SIGTERM, SIGHUP,
// SIGQUIT and SIGPIPE then remove. A target that is one of the inputs is refused. On failure a message
// on stderr (the path as given, or the folder the temporary file could not go in), and false.
bool open_results(OutputFile& out, const std::string& path, const RunInputs& inputs);

// Renames the results into place; on failure a message (failure_pattern, {1} the reason, for the
// target) and false, the temporary file removed.
bool finish_results(OutputFile& out, const char* failure_pattern);

// Removes the temporary file: the target stays as it was.
void abandon_results(OutputFile& out);

// Writes bytes of the table; on failure a message (the target, or standard output) and false.
bool write_results(OutputFile& out, std::string_view bytes);

// Puts the signal dispositions back however the run ends, an exception included; declared before
// the output file, so that the temporary file is gone before the handlers that would remove it.
struct TemporaryFileRelease {
  TemporaryFileRelease() = default;
  TemporaryFileRelease(const TemporaryFileRelease&) = delete;
  TemporaryFileRelease& operator=(const TemporaryFileRelease&) = delete;
  ~TemporaryFileRelease() { release_temporary_file(); }
};


// A run's results file around write(OutputFile&) -> exit status: opened (exit status 1 when it
// cannot be), then renamed into place when the status is 0, or abandoned otherwise.
template <class Write>
int with_results_file(const std::string& path, const RunInputs& inputs, Write&& write) {
  const TemporaryFileRelease release;
  OutputFile out;
  if (!open_results(out, path, inputs)) return kExitFailure;
  int status = write(out);
  if (status != kExitOk) abandon_results(out);
  else if (!finish_results(out, tr("cannot write the results file: {1}"))) status = kExitFailure;
  return status;
}

}  // namespace hea
