// The reference data that Python holds: the two tables, shared read-only by every evaluation,
// and what went wrong while reading them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hea/reference_data.h"

namespace hea::binding {

struct ReferenceTables {
  std::shared_ptr<const hea::ReferenceData> data;
  std::vector<std::string> issues;  // the program's warning texts, in reading order
};

// The tables bundled into the library.
ReferenceTables bundled_tables();

// The tables read from files as the batch program reads -e and -m; a path left out takes the
// bundled table.
struct TablesRead {
  ReferenceTables tables;
  std::string unreadable;  // the path of a file that could not be opened, if any
  int error = 0;           // errno of that failure
};
TablesRead read_tables(const std::optional<std::string>& elements_path,
                       const std::optional<std::string>& enthalpy_path);

}  // namespace hea::binding
