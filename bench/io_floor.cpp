// io_floor: the I/O-only floor of a batch run: read a list in blocks, split lines, write bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

constexpr const char* kUsage =
    "usage: io_floor LIST OUT [BYTES]\n"
    "Reads LIST ('-': standard input) in 1 MiB blocks and splits it into lines, and writes BYTES\n"
    "bytes (default or 0: 1.6 x the size of LIST) to OUT, spread over the reading, without\n"
    "evaluating anything: the time a batch run cannot go below.\n";

bool write_all(int fd, const char* data, std::size_t size) {
  while (size != 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Output of a fixed total, written in step with the input read so far.
struct Writer {
  int fd;
  std::uint64_t input_size;  // 0: unknown (a pipe)
  std::uint64_t total;       // 0: 1.6 x the input, whatever it turns out to be
  std::uint64_t written = 0;
  std::vector<char> text;

  Writer(int f, std::uint64_t size, std::uint64_t bytes) : fd(f), input_size(size), total(bytes) {
    if (total == 0 && input_size != 0) total = input_size * 8 / 5;
    const std::string_view row = "0.000000\t";
    text.resize(kBlockBytes);
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = row[i % row.size()];
  }
  std::uint64_t due(std::uint64_t consumed, bool at_end) const {
    if (total == 0) return consumed * 8 / 5;
    if (at_end || input_size == 0 || consumed >= input_size) return total;
    return static_cast<std::uint64_t>(static_cast<double>(consumed) / input_size * total);
  }
  bool catch_up(std::uint64_t consumed, bool at_end) {
    for (std::uint64_t want = due(consumed, at_end); written < want;) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(want - written, text.size()));
      if (!write_all(fd, text.data(), n)) return false;
      written += n;
    }
    return true;
  }
};

struct Lines {
  std::uint64_t count = 0;
  std::uint64_t bytes = 0;  // line contents, without line ends
};

// Splits the complete lines at the front of data; returns the length of the unfinished tail.
std::size_t split_lines(const char* data, std::size_t size, Lines& lines) {
  std::size_t pos = 0;
  while (const void* hit = std::memchr(data + pos, '\n', size - pos)) {
    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    const bool cr = end > pos && data[end - 1] == '\r';
    lines.bytes += end - pos - (cr ? 1 : 0);
    ++lines.count;
    pos = end + 1;
  }
  return size - pos;
}

// Reads blocks after the carried tail of the block before, as a batch reader does.
bool read_and_write(int in, Writer& out, Lines& lines) {
  std::vector<char> block(kBlockBytes);
  std::size_t tail = 0;
  std::uint64_t consumed = 0;
  for (;;) {
    if (tail == block.size()) block.resize(block.size() * 2);  // a line longer than the block
    const ssize_t n = ::read(in, block.data() + tail, block.size() - tail);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    consumed += static_cast<std::uint64_t>(n);
    const std::size_t size = tail + static_cast<std::size_t>(n);
    tail = split_lines(block.data(), size, lines);
    std::memmove(block.data(), block.data() + size - tail, tail);  // carried to the next read
    if (!out.catch_up(consumed, false)) return false;
  }
  if (tail != 0) {  // the last line, with no line end
    ++lines.count;
    lines.bytes += tail;
  }
  return out.catch_up(consumed, true);
}

int open_list(const char* path, std::uint64_t& size) {
  const int fd = std::strcmp(path, "-") == 0 ? STDIN_FILENO : ::open(path, O_RDONLY | O_CLOEXEC);
  struct stat st {};
  const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  size = regular ? static_cast<std::uint64_t>(st.st_size) : 0;
  return fd;
}

bool parse_bytes(const char* text, std::uint64_t& value) {
  const char* end = text + std::strlen(text);
  const auto [ptr, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && ptr == end && ptr != text;
}

void report(const Lines& lines, const Writer& writer, bool ok) {
  using ull = unsigned long long;
  std::fprintf(stderr, "io_floor: %llu lines (%llu bytes of text), %llu bytes written%s\n",
               static_cast<ull>(lines.count), static_cast<ull>(lines.bytes),
               static_cast<ull>(writer.written), ok ? "" : ", I/O ERROR");
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t bytes = 0, size = 0;
  if ((argc != 3 && argc != 4) || (argc == 4 && !parse_bytes(argv[3], bytes))) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const int in = open_list(argv[1], size);
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (in < 0 || out < 0) {
    std::fprintf(stderr, "io_floor: cannot open %s: %s\n", in < 0 ? argv[1] : argv[2],
                 std::strerror(errno));
    return 1;
  }
  Writer writer(out, size, bytes);
  Lines lines;
  const bool ok = read_and_write(in, writer, lines) && ::close(out) == 0;
  report(lines, writer, ok);
  return ok ? 0 : 1;
}
