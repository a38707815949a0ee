// The data files bundled into the library at build time (data/ of the source tree).
#pragma once

#include <string_view>

namespace hea {

// The contents of data/dane_metali.txt.
std::string_view bundled_element_file();

// The contents of data/enthalpy_table.txt.
std::string_view bundled_enthalpy_file();

// The contents of data/enthalpy_coverage.tsv.
std::string_view bundled_coverage_file();

}  // namespace hea
