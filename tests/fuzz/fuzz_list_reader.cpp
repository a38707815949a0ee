// libFuzzer target: any bytes as a batch-mode alloy list, read in chunks of whole lines, with
// lines past the line limit cut.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "io/list_reader.h"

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

// Lines of one chunk: numbered on from its first line, none holding a line feed, the cut ones
// as the chunk lists them.
std::size_t check_lines(const ListChunk& chunk, std::vector<std::size_t>& cut_lines) {
  std::size_t expected = chunk.first_line, lines = 0;
  for_each_line(chunk, [&](std::string_view line, std::size_t number, bool cut) {
    expect(number == expected++, "line numbers not consecutive");
    expect(line.find('\n') == std::string_view::npos, "line feed inside a line", line);
    if (cut) cut_lines.push_back(number);
    ++lines;
  });
  return lines;
}

// The list as the chunks must make it up: each line of more than limit bytes before its line
// feed cut to its first limit bytes and a line feed, its number in cut_lines.
std::string with_long_lines_cut(std::string_view list, std::size_t limit,
                                std::vector<std::size_t>& cut_lines) {
  std::string text;
  for (std::size_t number = 1; !list.empty(); ++number) {
    const std::size_t end = list.find('\n');
    const std::string_view line = list.substr(0, end);
    if (line.size() > limit) {
      (text += line.substr(0, limit)) += '\n';
      cut_lines.push_back(number);
    } else {
      text += list.substr(0, end == std::string_view::npos ? end : end + 1);
    }
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // the first byte picks a small chunk size, so that lines cross many chunk boundaries, and a
  // line limit of 4 to 128 bytes, so that lines pass it, or the real one
  const std::size_t chunk_bytes = 1 + data[0] % 64;
  const std::size_t line_limit = data[0] >= 192 ? kMaxLineBytes : std::size_t{4} << (data[0] / 32);
  const std::string_view list(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int fd = memory_file(list);
  ListReader reader(fd, chunk_bytes, line_limit);
  ListChunk chunk;
  std::string joined;
  std::vector<std::size_t> cut_lines;
  std::size_t next_line = 1;
  while (reader.next(chunk)) {
    expect(chunk.first_line == next_line, "chunk starts at the wrong line");
    expect(reader.bytes_read == list.size() || chunk.input.ends_with('\n'),
           "a chunk before the end cut a line", chunk.input);
    expect(chunk.input.size() <= chunk_bytes + line_limit + 1, "a chunk holds more than it may");
    const std::size_t lines = check_lines(chunk, cut_lines);
    next_line += static_cast<std::size_t>(std::count(chunk.input.begin(), chunk.input.end(), '\n'));
    expect(lines >= next_line - chunk.first_line, "lines lost");
    joined += chunk.input;
  }
  ::close(fd);
  const std::string_view body = list.starts_with("\xEF\xBB\xBF") ? list.substr(3) : list;
  std::vector<std::size_t> expected_cut;
  expect(joined == with_long_lines_cut(body, line_limit, expected_cut),
         "the chunks do not make up the list");
  expect(cut_lines == expected_cut, "the cut lines are not those past the limit");
  return 0;
}
