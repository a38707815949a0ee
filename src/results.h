// The results table: the store of the interactive run and the file "wyniki.txt".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct LineFields;
struct Parameters;

inline constexpr const char* kResultsFile = "wyniki.txt";

// The header line, column names separated by tabs, no tab after the last.
inline constexpr std::string_view kResultsHeader =
    "WZOR\tVEC\tDELTA\tCHI\tENTROPIA\tT_TOPNIENIA\tENTALPIA\tOMEGA\t"
    "WARUNKI_PRZETWARZANIA\tSTRUKTURA\tZRODLO";
inline constexpr std::string_view kLineEnd = "\r\n";

// Appends one data line: the eleven entries (formula as written, the seven numbers as "%f" text,
// the three descriptive words), each followed by a tab, then CR LF.
void append_tsv_row(std::string& out, const LineFields& fields, const Parameters& p);

// Rows kept until the key press, as the very bytes of their lines, in blocks that are never moved
// (about 100 bytes an alloy, and no copying as the store grows).
struct ResultsStore {
  std::vector<std::string> blocks;
  std::size_t rows = 0;
  void append(const LineFields& fields, const Parameters& p);
};

// Writes all of bytes to a file descriptor, going on after interruptions; false on an error
// (errno says which).
bool write_all(int fd, std::string_view bytes);

// Writes the header and every stored row to kResultsFile, replacing it. On failure (the file
// cannot be created or fully written) prints a message on stderr and returns false.
bool zapis_do_pliku();

// The same to any path; the store is written in one pass through one buffer.
bool write_results(const std::string& path, const ResultsStore& store);
