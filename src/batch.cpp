// The batch mode: data loading, the pipeline of chunks over worker threads, the ordered writer
// and the results file that appears only when complete.
#include "batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "alloy.h"
#include "alloy_list.h"
#include "diagnostics.h"
#include "elements.h"
#include "embedded_data.h"
#include "enthalpy.h"
#include "input_file.h"
#include "list_reader.h"
#include "output_format.h"
#include "progress.h"
#include "results_output.h"

namespace {

constexpr int kExitFailure = 1;

// One chunk of the list on its way through the pipeline.
struct Chunk {
  ListChunk list;
  std::string output;          // its rows in the chosen format
  NoteLog log;                 // its console transcript and warnings
  std::uint64_t rows = 0;
  std::uint64_t bytes_read = 0;  // list bytes read up to the end of this chunk
  bool strict_failure = false;   // under --strict: the rows stop at the line at fault
};

// ---- reference data ------------------------------------------------------------------------

// Loads one data file, from the path given or from the bundled copy.
template <class Parse>
bool load_data(const std::string& path, std::string_view bundled, std::string_view bundled_name,
               Parse parse, Notes& notes) {
  if (path.empty()) {
    std::istringstream in{std::string(bundled)};
    parse(in, bundled_name, notes);
    return true;
  }
  std::ifstream in;
  if (!open_input(in, path)) {
    warn(describe(path, 0, "nie udalo sie otworzyc pliku danych"));
    return false;
  }
  parse(in, path, notes);
  return true;
}

// Returns 0 when both tables are loaded (warnings printed), else the exit status.
int load_reference_data(const BatchOptions& o) {
  Notes notes;
  if (!load_data(o.elements, bundled_element_file(), "(wbudowane) dane_metali.txt",
                 parse_element_records, notes) ||
      !load_data(o.enthalpy, bundled_enthalpy_file(), "(wbudowana) enthalpy_table.txt",
                 parse_enthalpy_matrix, notes))
    return kExitFailure;
  const bool damaged = !notes.empty();
  print_notes(notes);
  if (damaged && o.strict) {
    warn("uszkodzony plik danych (--strict): brak wynikow");
    return kExitUsage;
  }
  return 0;
}

// ---- the list -----------------------------------------------------------------------------

int open_list(const std::string& path) {
  if (path == "-") return STDIN_FILENO;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    warn(describe(path, 0, "to katalog, nie lista stopow"));
    return -1;
  }
  if (fd < 0) warn(describe(path, 0, std::string("nie udalo sie otworzyc listy stopow: ") +
                                         std::strerror(errno)));
  return fd;
}

std::uint64_t list_size(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size)
                                                        : 0;
}

// ---- one chunk -----------------------------------------------------------------------------

bool breaks_strict_rule(const AlloyWork& w) {
  return w.components.fault != FormulaFault::none || !w.unknown.names.empty();
}

void process_chunk(Chunk& c, const BatchOptions& o, std::string_view list_name, AlloyWork& w) {
  c.output.clear();
  c.log.clear();
  c.rows = 0;
  c.strict_failure = false;
  Notes notes;
  for_each_line(c.list, [&](std::string_view line, std::size_t number) {
    if (c.strict_failure) return;
    const LineFields fields = split_line(line);
    const Parameters p = evaluate_alloy(fields.surowa_linijka, w, {list_name, number}, notes);
    if (o.echo) append_transcript(c.log.text, line, fields, w.normalised);
    if (o.strict && breaks_strict_rule(w)) {
      notes.add(describe(list_name, number, "blad (--strict): brak wynikow"));
      c.strict_failure = true;
    } else {
      append_row(c.output, o.format, fields, p);
      ++c.rows;
    }
    c.log.add(notes);
  });
}

// ---- the writer ----------------------------------------------------------------------------

struct Writer {
  ResultsOutput& out;
  Progress& progress;
  std::uint64_t rows = 0;
  bool failed = false;
  int status = 0;

  // Writes one chunk's warnings and rows; false when the run must stop.
  bool take(const Chunk& c) {
    if (!c.log.empty()) {
      progress.clear();
      write_log(c.log);
    }
    if (c.strict_failure) {
      status = kExitUsage;
      return false;
    }
    if (!out.write(c.output)) {
      status = kExitFailure;
      return false;
    }
    rows += c.rows;
    progress.update(rows, c.bytes_read);
    return true;
  }
};

// ---- the pipeline --------------------------------------------------------------------------

void run_in_one_thread(ListReader& reader, const BatchOptions& o, std::string_view list_name,
                       Writer& writer) {
  AlloyWork work;
  Chunk chunk;
  while (reader.next(chunk.list)) {
    chunk.bytes_read = reader.bytes_read;
    process_chunk(chunk, o, list_name, work);
    if (!writer.take(chunk)) return;
  }
}

// Chunks go round a ring of slots: the reader fills a free slot, any worker works it, and the
// writer takes the slots in list order, so that the output does not depend on the thread count
// and memory stays bounded by the ring.
struct Ring {
  enum class State { free, filled, working, done };
  struct Slot {
    Chunk chunk;
    State state = State::free;
  };
  std::vector<Slot> slots;
  std::mutex mutex;
  // One condition a waiting role, so that a change wakes only who can act on it.
  std::condition_variable work_ready, slot_done, slot_free;
  std::size_t filled = 0;    // chunks handed out by the reader so far
  std::size_t next_work = 0; // the next filled chunk a worker takes
  bool reading_done = false;
  bool stop = false;         // the writer failed: everyone ends

  explicit Ring(std::size_t size) : slots(size) {}
  Slot& slot(std::size_t sequence) { return slots[sequence % slots.size()]; }
};

void work_loop(Ring& ring, const BatchOptions& o, std::string_view list_name) {
  AlloyWork work;
  std::unique_lock lock(ring.mutex);
  for (;;) {
    ring.work_ready.wait(lock, [&] {
      return ring.stop || ring.next_work < ring.filled || ring.reading_done;
    });
    if (ring.stop || ring.next_work >= ring.filled) return;
    Ring::Slot& slot = ring.slot(ring.next_work++);
    slot.state = Ring::State::working;
    lock.unlock();
    process_chunk(slot.chunk, o, list_name, work);
    lock.lock();
    slot.state = Ring::State::done;
    ring.slot_done.notify_one();
  }
}

void write_loop(Ring& ring, Writer& writer) {
  for (std::size_t sequence = 0;; ++sequence) {
    std::unique_lock lock(ring.mutex);
    ring.slot_done.wait(lock, [&] {
      return ring.slot(sequence).state == Ring::State::done ||
             (ring.reading_done && sequence >= ring.filled);
    });
    if (sequence >= ring.filled && ring.reading_done) return;
    Ring::Slot& slot = ring.slot(sequence);
    lock.unlock();
    const bool go_on = writer.take(slot.chunk);
    lock.lock();
    slot.state = Ring::State::free;
    if (!go_on) ring.stop = true;
    ring.slot_free.notify_one();
    if (!go_on) ring.work_ready.notify_all();
    if (!go_on) return;
  }
}

void read_loop(Ring& ring, ListReader& reader) {
  for (std::size_t sequence = 0;; ++sequence) {
    Ring::Slot& slot = ring.slot(sequence);
    {
      std::unique_lock lock(ring.mutex);
      ring.slot_free.wait(lock, [&] { return ring.stop || slot.state == Ring::State::free; });
      if (ring.stop) break;
    }
    const bool more = reader.next(slot.chunk.list);
    slot.chunk.bytes_read = reader.bytes_read;
    std::unique_lock lock(ring.mutex);
    if (!more) break;
    slot.state = Ring::State::filled;
    ++ring.filled;
    ring.work_ready.notify_one();
  }
  std::unique_lock lock(ring.mutex);
  ring.reading_done = true;
  ring.work_ready.notify_all();
  ring.slot_done.notify_one();
}

void run_in_threads(ListReader& reader, const BatchOptions& o, std::string_view list_name,
                    Writer& writer) {
  Ring ring(2 * o.jobs + 2);
  std::vector<std::thread> workers;
  for (unsigned k = 0; k < o.jobs; ++k)
    workers.emplace_back(work_loop, std::ref(ring), std::cref(o), list_name);
  std::thread writing(write_loop, std::ref(ring), std::ref(writer));
  read_loop(ring, reader);
  writing.join();
  for (std::thread& worker : workers) worker.join();
}

// Chunks small enough that the whole ring stays within a few tens of megabytes.
std::size_t chunk_bytes(unsigned jobs) {
  constexpr std::size_t kRingBudget = 16u << 20;
  const std::size_t per_chunk = kRingBudget / (3 * (2 * jobs + 2));
  return std::clamp<std::size_t>(per_chunk, 64u << 10, 1u << 20);
}

}  // namespace

int run_batch(const BatchOptions& o) {
  // Past a file size limit the kernel would end the run with SIGXFSZ and no word; ignored, the
  // write fails with EFBIG, which is reported, and the temporary file is removed.
  std::signal(SIGXFSZ, SIG_IGN);
  if (const int status = load_reference_data(o); status != 0) return status;
  const int list_fd = open_list(o.list);
  if (list_fd < 0) return kExitFailure;
  ResultsOutput out;
  if (!out.open(o.output)) return kExitFailure;
  const std::string list_name = o.list == "-" ? "(wejscie standardowe)" : o.list;
  ListReader reader{list_fd, chunk_bytes(o.jobs)};
  Progress progress;
  progress.enabled = !o.echo && isatty(STDERR_FILENO) == 1;
  progress.total_bytes = list_size(list_fd);
  Writer writer{out, progress};
  std::string header;
  append_header(header, o.format);
  if (!out.write(header)) writer.status = kExitFailure;
  else if (o.jobs == 1) run_in_one_thread(reader, o, list_name, writer);
  else run_in_threads(reader, o, list_name, writer);
  progress.clear();
  if (writer.status == 0 && reader.error != 0) {
    warn(describe(list_name, 0, std::string("blad odczytu: ") + std::strerror(reader.error)));
    writer.status = kExitFailure;
  }
  if (writer.status != 0) out.abandon();
  else if (!out.finish()) writer.status = kExitFailure;
  return writer.status;
}
