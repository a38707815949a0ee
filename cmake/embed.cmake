# Writes OUTPUT, a C++ source holding the bundled data files as byte arrays, so that the installed
# program carries its data wherever it runs. Called at build time with -DDATA_DIR (data/),
# -DFILES (the names of the files there, separated by ';') and -DOUTPUT.
# Each file as a string literal of \x escapes (a constant, so nothing of it is set up at start).
function(byte_array name path out)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" bytes "${hex}")
  set(${out} "constexpr char ${name}[] = \"${bytes}\";\n" PARENT_SCOPE)
endfunction()

set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS FILES)
  byte_array(kFile${index} "${DATA_DIR}/${file}" array)
  string(APPEND arrays "${array}")
  string(APPEND entries "    {\"${file}\", {kFile${index}, sizeof kFile${index} - 1}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Generated from data/ by cmake/embed.cmake: the bundled data files.
#include \"bundled_data.h\"

#include <utility>

namespace hea {
namespace {
${arrays}
constexpr std::pair<std::string_view, std::string_view> kFiles[] = {
${entries}};
}  // namespace

std::string_view bundled_file(std::string_view name) {
  for (const auto& [file, contents] : kFiles)
    if (file == name) return contents;
  return {};
}

}  // namespace hea
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
