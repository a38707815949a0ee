// The rows of the interactive run, kept until the key press, and writing bytes to a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "hea/columns.h"
#include "hea/output_format.h"
#include "io/output_file.h"

namespace hea {

// The name of the interactive run's results file, in its working directory.
inline constexpr const char* kResultsFile = "wyniki.txt";

// Rows as the very bytes of their lines of the results table (the wyniki layout, default columns),
// in blocks that are never moved: about 100 bytes an alloy, and no copying as the store grows.
class ResultsStore {
 public:
  ResultsStore();
  void append(const Row& row);
  std::size_t rows() const { return rows_; }
  const std::vector<std::string>& blocks() const { return blocks_; }
  // The header line of the table, line end included.
  std::string header() const;

 private:
  TableWriter writer_;
  std::vector<std::string> blocks_;
  std::size_t rows_ = 0;
};

// Writes all of bytes to a file descriptor, going on after interruptions; false on an error
// (errno says which).
bool write_all(int fd, std::string_view bytes);

// Writes the header and every stored row to the output, in one pass; false on an error (the
// output says which).
bool write_store(OutputFile& out, const ResultsStore& store);

}  // namespace hea
