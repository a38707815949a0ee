// Warnings gathered while alloys and data files are worked on, kept in list order until they are
// printed, with a once-per-run filter that belongs to the run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace hea {

// A warning's text, without the program name or line end. A note with once_key >= 0 is shown only
// the first time in a run.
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

// What a batch of alloys has for stderr, in list order: plain text (the console transcript) and
// warning lines "hea-params: ...", with the once-per-run ones kept apart until it is known, at
// write time, whether an earlier batch showed them already.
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

// The once-per-run notes shown so far in one run.
class OnceFilter {
 public:
  bool first_time(int key) { return shown_.insert(key).second; }

 private:
  std::unordered_set<int> shown_;
};

// The log's text for stderr, without the once-per-run notes shown before. Use one filter per run,
// from one thread at a time.
std::string render_log(const NoteLog& log, OnceFilter& filter);

// The line of one warning: "hea-params: " + text + a line end.
std::string warning_line(std::string_view text);

// Once-keys: one range per kind of once-per-run warning, indexed by element record.
inline constexpr int kOnceMissingData = 0;
inline constexpr int kOnceAtomicNumber = 1000;
inline constexpr int kOnceMissingRadius = 2000;

}  // namespace hea
