// Shared checks of the fuzz targets: what every warning must look like, and how a broken
// invariant is reported (an abort, which libFuzzer records as a finding with its input).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "hea/warnings.h"

namespace fuzz_checks {

[[noreturn]] inline void broken(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "invariant broken: %s\n%.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

inline void expect(bool holds, const char* what, std::string_view detail = {}) {
  if (!holds) broken(what, detail);
}

// The same for one text: a warning line as the program prints it.
inline void expect_one_line(std::string_view text) {
  expect(text.size() < 600, "warning longer than one line", text.substr(0, 600));
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    expect(byte >= 0x20 && byte != 0x7F, "control byte in a warning", text);
  }
}

// A warning is one short line: stderr stays readable whatever bytes the input holds.
inline void expect_one_line_notes(const hea::Notes& notes) {
  for (const hea::Note& note : notes.items) expect_one_line(note.text);
}

}  // namespace fuzz_checks
