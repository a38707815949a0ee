// The data files of the working folder that the batch mode leaves unread.
#pragma once

#include <string>
#include <vector>

#include "options.h"

namespace hea {

// The interactive run reads dane_metali.txt and enthalpy_table.txt from the working folder; the
// batch mode reads only what -e and -m name, and the bundled data otherwise. One note for each
// such file that is there while its option is not given, saying how to use it.
std::vector<std::string> unread_folder_files(const BatchOptions& o);

}  // namespace hea
