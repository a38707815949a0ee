// Texts for Python: the program's messages quote formulas and paths byte for byte (cut at a byte
// count), so they need not be valid UTF-8; bytes that are not become U+FFFD.
#pragma once

#include <pybind11/pybind11.h>

#include <string_view>

namespace hea::binding {

inline pybind11::str python_text(std::string_view text) {
  PyObject* str = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()),
                                       "replace");
  if (str == nullptr) throw pybind11::error_already_set();
  return pybind11::reinterpret_steal<pybind11::str>(str);
}

}  // namespace hea::binding
