// Warnings kept in list order, and the once-per-run filter.
#include "io/warnings.h"

namespace hea {

std::string warning_line(std::string_view text) {
  std::string line = "hea-params: ";
  line += text;
  line += '\n';
  return line;
}

void NoteLog::add(Notes& notes) {
  for (Note& note : notes.items) {
    if (note.once_key < 0) text += warning_line(note.text);
    else once.push_back({text.size(), note.once_key, warning_line(note.text)});
  }
  notes.clear();
}

std::string render_log(const NoteLog& log, OnceFilter& filter) {
  std::string out;
  std::size_t done = 0;
  for (const NoteLog::Once& note : log.once) {
    out.append(log.text, done, note.at - done);
    done = note.at;
    if (filter.first_time(note.key)) out.append(note.line);
  }
  out.append(log.text, done);
  return out;
}

}  // namespace hea
