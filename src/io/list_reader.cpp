// Reading an alloy list in chunks of whole lines.
#include "hea/list_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace hea {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void ListReader::fill(std::string& buffer) {
  const std::size_t old_size = buffer.size();
  // up to the chunk size in one read; a line longer than that grows the chunk block by block
  const std::size_t want = old_size < chunk_bytes ? chunk_bytes - old_size : chunk_bytes;
  buffer.resize(old_size + want);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data() + old_size, want);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error = errno;
      ended_ = true;
    }
    buffer.resize(old_size + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    bytes_read += static_cast<std::uint64_t>(std::max<ssize_t>(got, 0));
    return;
  }
}

bool ListReader::next(ListChunk& chunk) {
  chunk.input.swap(carry_);
  carry_.clear();
  std::size_t scanned = 0, cut = std::string::npos;
  while (!ended_ && (chunk.input.size() < chunk_bytes || cut == std::string::npos)) {
    fill(chunk.input);
    // only the new bytes are searched, so that a line of many blocks costs linear time
    const std::size_t newline = std::string_view(chunk.input).substr(scanned).rfind('\n');
    if (newline != std::string_view::npos) cut = scanned + newline + 1;
    scanned = chunk.input.size();
  }
  if (ended_) cut = chunk.input.size();
  carry_.assign(chunk.input, cut, std::string::npos);
  chunk.input.resize(cut);
  if (!started_ && chunk.input.starts_with(kByteOrderMark)) chunk.input.erase(0, 3);
  started_ = true;
  chunk.first_line = next_line_;
  next_line_ += static_cast<std::size_t>(std::count(chunk.input.begin(), chunk.input.end(), '\n'));
  return !chunk.input.empty();
}

}  // namespace hea
