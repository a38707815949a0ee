// Warnings on stderr: one line each, naming the file, the line and the formula concerned.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// "file:line: message" (line 0 is left out).
std::string describe(std::string_view file, std::size_t line, std::string_view message);

// "file:line: wzor 'formula': message". Control bytes of the formula are shown as '?' and a long
// formula is cut, so that one warning stays one readable line whatever the list holds.
std::string describe(std::string_view file, std::size_t line, std::string_view formula,
                     std::string_view message);

// The text as shown in a warning: control bytes as '?', cut after max bytes with "...".
std::string printable(std::string_view text, std::size_t max);

// Writes "hea-params: " + text + a line end to stderr in one piece.
void warn(std::string_view text);

// Warnings gathered while one alloy or one data file is worked on, printed later in list order
// (in batch mode by the thread that writes the results, so that stderr does not depend on
// the number of threads). A note with once_key >= 0 is printed only the first time in a run.
struct Note {
  int once_key;
  std::string text;
};

struct Notes {
  std::vector<Note> items;
  void add(std::string text, int once_key = -1) { items.push_back({once_key, std::move(text)}); }
  bool empty() const { return items.empty(); }
  void clear() { items.clear(); }
};

// Prints the notes not yet printed under their once_key, then empties them.
void print_notes(Notes& notes);

// What a batch of alloys has for stderr, in list order: plain text (the console transcript) and
// rendered warnings, with the once-per-run ones kept apart until it is known, at write time,
// whether an earlier batch printed them already.
struct NoteLog {
  struct Once {
    std::size_t at;  // position in text
    int key;
    std::string line;
  };
  std::string text;
  std::vector<Once> once;

  void add_text(std::string_view more) { text.append(more); }
  void add(Notes& notes);  // takes the notes and empties them
  bool empty() const { return text.empty() && once.empty(); }
  void clear() {
    text.clear();
    once.clear();
  }
};

// Writes the log to stderr, skipping once-per-run notes printed before. Call on one thread only.
void write_log(const NoteLog& log);

// Once-keys: one range per kind of once-per-run warning, indexed by element record.
inline constexpr int kOnceMissingData = 0;
inline constexpr int kOnceAtomicNumber = 1000;
