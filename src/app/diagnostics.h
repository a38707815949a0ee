// Warnings of the program on stderr, one line each, through the run's once-per-run filter.
#pragma once

#include <string_view>

#include "io/warnings.h"

namespace hea {

// Writes "hea-params: " + text + a line end to stderr in one piece.
void print_warning(std::string_view text);

// Writes the log (or the notes) to stderr, skipping once-per-run notes shown before in the run.
void print_log(const NoteLog& log, OnceFilter& filter);
void print_notes(Notes& notes, OnceFilter& filter);

}  // namespace hea
