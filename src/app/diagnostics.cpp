// Warnings of the program on stderr.
#include "diagnostics.h"

#include <cstdio>
#include <string>

namespace hea {
namespace {

void write_stderr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace

void print_warning(std::string_view text) { write_stderr(warning_line(text)); }

void print_log(const NoteLog& log, OnceFilter& filter) { write_stderr(render_log(log, filter)); }

void print_notes(Notes& notes, OnceFilter& filter) {
  NoteLog log;
  log.add(notes);
  print_log(log, filter);
}

}  // namespace hea
