// The reference data that Python holds.
#include "reference_tables.h"

#include <cerrno>
#include <fstream>

#include "hea/input_file.h"
#include "hea/messages.h"

namespace hea::binding {
namespace {

// Opens the file of a path given; false, with the path and errno kept, when it cannot be opened.
bool open_data_file(const std::optional<std::string>& path, std::ifstream& in, TablesRead& read) {
  if (!path) return true;
  errno = 0;
  if (hea::open_input(in, *path)) return true;
  read.unreadable = *path;
  read.error = errno != 0 ? errno : EISDIR;  // open_input refuses a directory before any call
  return false;
}

std::string issue_text(const hea::DataIssue& issue, const std::optional<std::string>& elements,
                       const std::optional<std::string>& enthalpy) {
  const bool of_elements = issue.file == hea::DataIssue::File::elements;
  return hea::data_issue_text(issue, of_elements ? *elements : *enthalpy);
}

}  // namespace

ReferenceTables bundled_tables() {
  return {std::make_shared<const hea::ReferenceData>(hea::ReferenceData::bundled()), {}};
}

TablesRead read_tables(const std::optional<std::string>& elements_path,
                       const std::optional<std::string>& enthalpy_path) {
  TablesRead read;
  std::ifstream elements_file, enthalpy_file;
  if (!open_data_file(elements_path, elements_file, read) ||
      !open_data_file(enthalpy_path, enthalpy_file, read))
    return read;
  std::vector<hea::DataIssue> issues;
  read.tables.data = std::make_shared<const hea::ReferenceData>(hea::ReferenceData::replacing(
      elements_path ? &elements_file : nullptr, enthalpy_path ? &enthalpy_file : nullptr,
      issues));
  for (const hea::DataIssue& issue : issues)
    read.tables.issues.push_back(issue_text(issue, elements_path, enthalpy_path));
  return read;
}

}  // namespace hea::binding
