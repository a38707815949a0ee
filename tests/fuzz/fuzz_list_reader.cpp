// libFuzzer target: any bytes as a batch-mode alloy list, read in chunks of whole lines.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "hea/list_reader.h"

using fuzz_checks::expect;
using namespace hea;

namespace {

// The list in a memory file, so that the reader meets a real descriptor.
int memory_file(std::string_view bytes) {
  const int fd = memfd_create("list", MFD_CLOEXEC);
  expect(fd >= 0, "memfd_create failed");
  expect(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
         "write to memfd failed");
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// Lines of one chunk: numbered on from its first line, none holding a line feed.
std::size_t check_lines(const ListChunk& chunk) {
  std::size_t expected = chunk.first_line, lines = 0;
  for_each_line(chunk, [&](std::string_view line, std::size_t number) {
    expect(number == expected++, "line numbers not consecutive");
    expect(line.find('\n') == std::string_view::npos, "line feed inside a line", line);
    ++lines;
  });
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // the first byte picks a small chunk size, so that lines cross many chunk boundaries
  const std::size_t chunk_bytes = 1 + data[0] % 64;
  const std::string_view list(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int fd = memory_file(list);
  ListReader reader(fd, chunk_bytes);
  ListChunk chunk;
  std::string joined;
  std::size_t next_line = 1;
  while (reader.next(chunk)) {
    expect(chunk.first_line == next_line, "chunk starts at the wrong line");
    expect(reader.bytes_read == list.size() || chunk.input.ends_with('\n'),
           "a chunk before the end cut a line", chunk.input);
    const std::size_t lines = check_lines(chunk);
    next_line += static_cast<std::size_t>(std::count(chunk.input.begin(), chunk.input.end(), '\n'));
    expect(lines >= next_line - chunk.first_line, "lines lost");
    joined += chunk.input;
  }
  ::close(fd);
  const std::string_view body = list.starts_with("\xEF\xBB\xBF") ? list.substr(3) : list;
  expect(joined == body, "the chunks do not make up the list");
  return 0;
}
