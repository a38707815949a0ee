// The results file of either run: opened through hea::OutputFile with its messages, its
// temporary file removed by an end signal, renamed into place or abandoned.
#pragma once

#include <array>
#include <string>

#include "hea/output_file.h"

namespace hea {

// The files a run reads, in this order: the alloy list, the element data file, the pair enthalpy
// matrix. "-" is standard input; an empty path (bundled data) is no file.
using RunInputs = std::array<std::string, 3>;

// Opens the results file at path and creates its temporary file, which SIGINT, SIGTERM, SIGHUP
// and SIGQUIT then remove. A target that is one of the inputs is refused. On failure a message
// on stderr (the path as given, or the folder the temporary file could not go in), and false.
bool open_results(OutputFile& out, const std::string& path, const RunInputs& inputs);

// Renames the results into place; on failure a message (failure_pattern, {1} the reason, for the
// target) and false, the temporary file removed.
bool finish_results(OutputFile& out, const char* failure_pattern);

// Removes the temporary file: the target stays as it was.
void abandon_results(OutputFile& out);

}  // namespace hea
