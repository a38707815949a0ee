// Reading an alloy list in chunks of whole lines, for the batch mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hea {

// A piece of the list: whole lines (only the list's last line may lack its line feed).
struct ListChunk {
  std::string input;
  std::size_t first_line = 1;  // number of its first line in the list
};

// Reads a file descriptor in large blocks and cuts it after the last line feed of each block;
// a line longer than a block makes its chunk grow until the line ends. A UTF-8 byte-order mark
// at the start is skipped.
struct ListReader {
  ListReader(int list_fd, std::size_t bytes) : fd(list_fd), chunk_bytes(bytes) {}

  int fd;
  std::size_t chunk_bytes;
  int error = 0;                // errno of a failed read; the list counts as ended there
  std::uint64_t bytes_read = 0;

  // Fills the chunk with the next lines; false when the list has ended.
  bool next(ListChunk& chunk);

 private:
  std::string carry_;  // the start of a line not yet complete
  bool ended_ = false;
  bool started_ = false;
  std::size_t next_line_ = 1;
  void fill(std::string& buffer);
};

// Calls line(text, number) for each line of the chunk, without its line end (LF or CR LF).
// A final line break ends the last line: it does not start an empty one.
template <class OnLine>
void for_each_line(const ListChunk& chunk, OnLine&& line) {
  std::string_view rest(chunk.input);
  std::size_t number = chunk.first_line;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    if (end != std::string_view::npos && text.ends_with('\r')) text.remove_suffix(1);
    line(text, number++);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
}

}  // namespace hea
