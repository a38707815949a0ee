// Warnings on stderr: formatting of the place and the once-per-run filter.
#include "diagnostics.h"

#include <cstdio>
#include <unordered_set>

namespace {

constexpr std::size_t kShownFormula = 60;

// once_keys already printed in this run; written only by write_log(), on one thread.
std::unordered_set<int> printed_once;

std::string warning_line(std::string_view text) {
  std::string line = "hea-params: ";
  line += text;
  line += '\n';
  return line;
}

void write_stderr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace

std::string printable(std::string_view text, std::size_t max) {
  std::string shown;
  for (char c : text.substr(0, max)) {
    const auto byte = static_cast<unsigned char>(c);
    shown.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
  }
  if (text.size() > max) shown += "...";
  return shown;
}

std::string describe(std::string_view file, std::size_t line, std::string_view message) {
  std::string text(file);
  if (line > 0) {
    text += ':';
    text += std::to_string(line);
  }
  text += ": ";
  text += message;
  return text;
}

std::string describe(std::string_view file, std::size_t line, std::string_view formula,
                     std::string_view message) {
  std::string text = "wzor '";
  text += printable(formula, kShownFormula);
  text += "': ";
  text += message;
  return describe(file, line, text);
}

void warn(std::string_view text) { write_stderr(warning_line(text)); }

void print_notes(Notes& notes) {
  NoteLog log;
  log.add(notes);
  write_log(log);
}

void NoteLog::add(Notes& notes) {
  for (Note& note : notes.items) {
    if (note.once_key < 0) text += warning_line(note.text);
    else once.push_back({text.size(), note.once_key, warning_line(note.text)});
  }
  notes.clear();
}

void write_log(const NoteLog& log) {
  std::size_t done = 0;
  for (const NoteLog::Once& note : log.once) {
    write_stderr(std::string_view(log.text).substr(done, note.at - done));
    done = note.at;
    if (printed_once.insert(note.key).second) write_stderr(note.line);
  }
  write_stderr(std::string_view(log.text).substr(done));
}
