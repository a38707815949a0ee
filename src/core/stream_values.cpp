// Reading values from data files: the byte-order mark and the issue that says where reading failed.
#include "stream_values.h"

namespace hea {

void skip_byte_order_mark(std::istream& in) {
  static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
  int matched = 0;
  while (matched < 3 && in.peek() == kMark[matched]) {
    in.get();
    ++matched;
  }
  if (matched == 3) return;
  in.clear();
  while (matched > 0) in.putback(static_cast<char>(kMark[--matched]));
}

void ValueReader::note_failure(std::streampos start, bool overflow) {
  std::string word;
  if (start != std::streampos(-1)) {  // seekable: keep the word the value was read from
    in.clear();
    in.seekg(start);
    in >> word;
  }
  in.setstate(std::ios::failbit);
  DataIssue::Code code = DataIssue::Code::not_a_number;
  if (word.empty()) code = DataIssue::Code::ends_early;
  else if (overflow) code = DataIssue::Code::out_of_range;
  issues.push_back({file, code, entry, std::move(word)});
}

}  // namespace hea
