// The reference data of a run (batch or grid): the element table and the enthalpy matrix from the
// files given with -e and -m, or the bundled copies.
#pragma once

#include <optional>

#include "hea/reference_data.h"
#include "options.h"

namespace hea {

// The data of the run with its warnings printed (a damaged file, a data file of the working folder
// left unread); nothing, and the exit status set, when the run cannot go on: 1 when a file given
// cannot be opened, 2 for such a warning under --strict.
std::optional<ReferenceData> load_reference_data(const BatchOptions& o, int& status);

}  // namespace hea
