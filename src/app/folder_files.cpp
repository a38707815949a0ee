// The data files of the working folder that the batch mode leaves unread.
#include "folder_files.h"

#include <sys/stat.h>

#include "io/messages.h"
#include "io/translation.h"
#include "interactive_run.h"

namespace hea {
namespace {

bool is_file(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<std::string> unread_folder_files(const BatchOptions& o) {
  std::vector<std::string> notes;
  if (o.elements.empty() && is_file(kElementFile))
    notes.push_back(located(kElementFile, 0,
                             fill(tr("is in the working folder, but the batch mode uses the "
                                     "bundled element data; give -e {1} to use the file"),
                                  {kElementFile})));
  if (o.enthalpy.empty() && is_file(kEnthalpyFile))
    notes.push_back(located(kEnthalpyFile, 0,
                             fill(tr("is in the working folder, but the batch mode uses the "
                                     "bundled pair enthalpies; give -m {1} to use the file"),
                                  {kEnthalpyFile})));
  return notes;
}

}  // namespace hea
