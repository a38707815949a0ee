// Rows of a results table filled in chunks on worker threads, with what is said about them kept
// in row order: the frame that a list of formulas, or any other source of rows, plugs into.
#pragma once

#include <algorithm>
#include <new>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/pipeline.h"
#include "io/warnings.h"

namespace hea::binding {

// One warning about one row. once_key >= 0: shown only the first time in a run.
struct RowNote {
  std::size_t row;
  int once_key;
  std::string text;
};

// The rows [begin, end) on their way through the pipeline.
struct RowChunk {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::vector<RowNote> notes;
  std::optional<RowNote> stop;  // the row that ends the run (a strict error), with its reason
  bool out_of_memory = false;
};

// What a run says, in row order. The first `limit` notes are kept and the rest counted, so
// that a table of a million bad formulas does not turn into a million strings for Python.
struct RunNotes {
  std::vector<RowNote> shown;
  std::size_t more = 0;
  std::optional<RowNote> stop;
  bool interrupted = false;  // the run was asked to stop before its last row
  bool out_of_memory = false;  // a chunk's work could not get its memory
};

struct RowPlan {
  std::size_t rows = 0;
  std::size_t chunk_rows = 4096;
  unsigned jobs = 1;
  std::size_t note_limit = 0;
};

// Keeps the notes of the chunks, met in row order, with the once-per-run filter of the run.
struct NoteCollector {
  std::size_t limit;
  RunNotes run;
  hea::OnceFilter once;

  bool take(RowChunk& chunk) {
    for (RowNote& note : chunk.notes) {
      if (note.once_key >= 0 && !once.first_time(note.once_key)) continue;
      if (run.shown.size() < limit) run.shown.push_back(std::move(note));
      else ++run.more;
    }
    if (chunk.out_of_memory) {
      run.out_of_memory = true;
      return false;
    }
    if (!chunk.stop) return true;
    run.stop = std::move(chunk.stop);
    return false;
  }
};

// Worker threads for the plan: plan.jobs, but never more than there are chunks, so that a short
// list runs on the calling thread alone without starting any.
inline unsigned worker_count(const RowPlan& plan) {
  const std::size_t chunks = (plan.rows + plan.chunk_rows - 1) / plan.chunk_rows;
  return static_cast<unsigned>(std::clamp<std::size_t>(chunks, 1, std::max(1u, plan.jobs)));
}

// Runs work(RowChunk&, worker) over every chunk of plan.rows rows on worker_count(plan) threads
// (worker < worker_count(plan)), and gathers the notes in row order. stop_asked() is called on
// the calling thread before each chunk is handed out; true ends the run there.
template <class Work, class StopAsked>
RunNotes fill_rows(const RowPlan& plan, Work&& work, StopAsked&& stop_asked) {
  const unsigned workers = worker_count(plan);
  NoteCollector collector{plan.note_limit, {}, {}};
  std::size_t next = 0;
  const auto read = [&](RowChunk& chunk) {
    if (next >= plan.rows) return false;
    if (stop_asked()) {
      collector.run.interrupted = true;
      return false;
    }
    chunk.begin = next;
    chunk.end = next = std::min(plan.rows, next + plan.chunk_rows);
    chunk.notes.clear();
    chunk.stop.reset();
    chunk.out_of_memory = false;
    return true;
  };
  // An exception must not leave a worker thread (that would end the process): a chunk that runs
  // out of memory ends the run instead.
  const auto guarded_work = [&](RowChunk& chunk, unsigned worker) {
    try {
      work(chunk, worker);
    } catch (const std::bad_alloc&) {
      chunk.out_of_memory = true;
    }
  };
  const auto write = [&](RowChunk& chunk) { return collector.take(chunk); };
  hea::run_ordered_pipeline<RowChunk>(workers, 2 * workers + 2, read, guarded_work, write);
  return std::move(collector.run);
}

}  // namespace hea::binding
