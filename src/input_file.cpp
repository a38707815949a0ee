// Opening the input files, and the note that says where reading a data file failed.
#include "input_file.h"

#include <filesystem>
#include <system_error>

bool open_input(std::ifstream& in, const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  in.open(path, std::ios::binary);
  return in.good();
}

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
  if (start != std::streampos(-1)) {  // seekable: show the word the value was read from
    in.clear();
    in.seekg(start);
    in >> word;
  }
  in.setstate(std::ios::failbit);
  std::string what;
  if (word.empty()) what = "plik konczy sie przed koncem danych";
  else if (overflow) what = "liczba '" + printable(word, 40) + "' jest poza zakresem";
  else what = "slowo '" + printable(word, 40) + "' nie jest liczba";
  notes.add(describe(file_name, 0, place + ": " + what + std::string(consequence)));
}
