// Opening an input file by path.
#include "io/input_file.h"

#include <filesystem>
#include <system_error>

namespace hea {

bool open_input(std::ifstream& in, const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  in.open(path, std::ios::binary);
  return in.good();
}

}  // namespace hea
