# Writes OUTPUT, a C++ source holding the bundled data files as byte arrays, so that the installed
# program carries its data wherever it runs. Called at build time with -DELEMENTS, -DENTHALPY,
# -DCOVERAGE and -DOUTPUT.
function(byte_array name path out)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(${out} "const unsigned char ${name}[${size} + 1] = {${bytes}0};\nconst std::size_t ${name}_size = ${size};\n" PARENT_SCOPE)
endfunction()

byte_array(kBundledElements "${ELEMENTS}" elements)
byte_array(kBundledEnthalpy "${ENTHALPY}" enthalpy)
byte_array(kBundledCoverage "${COVERAGE}" coverage)
file(WRITE "${OUTPUT}.tmp" "// Generated from data/ by cmake/embed.cmake: the bundled data files.
#include \"bundled_data.h\"

namespace hea {
namespace {
${elements}${enthalpy}${coverage}
std::string_view view(const unsigned char* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}
}  // namespace

std::string_view bundled_element_file() { return view(kBundledElements, kBundledElements_size); }
std::string_view bundled_enthalpy_file() { return view(kBundledEnthalpy, kBundledEnthalpy_size); }
std::string_view bundled_coverage_file() { return view(kBundledCoverage, kBundledCoverage_size); }

}  // namespace hea
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
