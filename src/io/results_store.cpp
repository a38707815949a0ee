// The rows of the interactive run, and writing bytes to a file.
#include "io/results_store.h"

#include <unistd.h>

#include <cerrno>

namespace hea {
namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

}  // namespace

ResultsStore::ResultsStore() : writer_(OutputFormat::wyniki, default_columns()) {}

void ResultsStore::append(const Row& row) {
  if (blocks_.empty() || blocks_.back().size() >= kBlockBytes) {
    blocks_.emplace_back();
    blocks_.back().reserve(kBlockBytes + 4096);
  }
  writer_.append_row(blocks_.back(), row);
  ++rows_;
}

std::string ResultsStore::header() const {
  std::string text;
  writer_.append_header(text);
  return text;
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

bool write_store(OutputFile& out, const ResultsStore& store) {
  if (!out.write(store.header())) return false;
  for (const std::string& block : store.blocks())
    if (!out.write(block)) return false;
  return true;
}

}  // namespace hea
