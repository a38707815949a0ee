// Opening an input file by path.
#pragma once

#include <fstream>
#include <string>

namespace hea {

// Opens a file for reading, as bytes; a directory of that name counts as a file that cannot be
// opened.
bool open_input(std::ifstream& in, const std::string& path);

}  // namespace hea
