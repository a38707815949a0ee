// The results table: row text, the store of the interactive run and the writer of "wyniki.txt".
#include "results.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "alloy.h"
#include "diagnostics.h"
#include "globals.h"
#include "number_text.h"

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

void append_field(std::string& out, std::string_view text) {
  out.append(text);
  out.push_back('\t');
}

// The seven numbers, each followed by a tab, formatted in place and appended at once: the
// hottest output path of a batch run.
void append_numbers(std::string& out, const Parameters& p) {
  char text[7 * (kFixed6MaxChars + 1)];
  char* end = text;
  const double numbers[] = {p.vec,  p.delta, p.chi, p.entropia, p.temperatura_topnienia,
                            p.entalpia, p.omega};
  for (double x : numbers) {
    end += format_fixed6(x, end);
    *end++ = '\t';
  }
  out.append(text, static_cast<std::size_t>(end - text));
}

bool write_store(int fd, const ResultsStore& store) {
  std::string header(kResultsHeader);
  header += kLineEnd;
  if (!write_all(fd, header)) return false;
  for (const std::string& block : store.blocks)
    if (!write_all(fd, block)) return false;
  return true;
}

}  // namespace

void append_tsv_row(std::string& out, const LineFields& fields, const Parameters& p) {
  append_field(out, fields.surowa_linijka);
  append_numbers(out, p);
  append_field(out, fields.processing_condition);
  append_field(out, fields.struktura);
  append_field(out, fields.references);
  out.append(kLineEnd);
}

void ResultsStore::append(const LineFields& fields, const Parameters& p) {
  if (blocks.empty() || blocks.back().size() >= kBlockBytes) {
    blocks.emplace_back();
    blocks.back().reserve(kBlockBytes + 4096);
  }
  append_tsv_row(blocks.back(), fields, p);
  ++rows;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

namespace {

// Holds back SIGINT, SIGTERM and SIGHUP while the table is written, so that it is never cut short
// by them: one that comes meanwhile takes effect once the file is complete.
struct EndSignalsHeld {
  sigset_t held, before;
  EndSignalsHeld() {
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &before);
  }
  ~EndSignalsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
};

}  // namespace

bool write_results(const std::string& path, const ResultsStore& store) {
  // Past a file size limit (ulimit -f) the kernel would end the program with SIGXFSZ, leaving a
  // cut file and no word; ignored, the write fails with EFBIG and the message below says so.
  std::signal(SIGXFSZ, SIG_IGN);
  const EndSignalsHeld held;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    warn(describe(path, 0, std::string("nie udalo sie utworzyc pliku wynikow: ") +
                               std::strerror(errno)));
    return false;
  }
  const bool written = write_store(fd, store);
  const int write_error = errno;
  const bool closed = ::close(fd) == 0;
  if (written && closed) return true;
  warn(describe(path, 0, std::string("nie udalo sie zapisac calego pliku wynikow: ") +
                             std::strerror(written ? errno : write_error)));
  return false;
}

bool zapis_do_pliku() { return write_results(kResultsFile, wyniki); }
