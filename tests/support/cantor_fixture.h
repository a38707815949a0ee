// A small element table for tests of one alloy's evaluation: the five Cantor-alloy metals plus a
// record with no data, one beyond the enthalpy matrix, and W; and their pair enthalpies.
#pragma once

#include <sstream>
#include <vector>

#include "hea/reference_data.h"

namespace cantor_fixture {

inline constexpr const char* kTable =
    "Al 13 1.43 1.61 3 933.47\n"
    "Co 27 1.25 1.88 9 1768\n"
    "Cr 24 1.285 1.66 6 2180\n"
    "Fe 26 1.277 1.83 8 1811\n"
    "Ni 28 1.246 1.91 10 1728\n"
    "He 2 0 0 2 0.95\n"
    "U 92 1.56 1.38 6 1405\n"
    "W 74 1.41 2.36 6 3695\n";

inline hea::ReferenceData data() {
  std::istringstream elements(kTable), enthalpy("");
  std::vector<hea::DataIssue> issues;
  hea::ReferenceData d = hea::ReferenceData::read(elements, enthalpy, issues);
  const int pairs[][3] = {{13, 27, -19}, {13, 24, -10}, {13, 26, -11}, {13, 28, -22},
                          {27, 24, -4},  {27, 26, -1},  {27, 28, 0},   {24, 26, -1},
                          {24, 28, -7},  {26, 28, -2}};
  for (const auto& p : pairs) d.enthalpy.at(p[0], p[1]) = d.enthalpy.at(p[1], p[0]) = p[2];
  return d;
}

}  // namespace cantor_fixture
