// The formulas of a Python list as views of their UTF-8 text.
#include "formula_texts.h"

#include <string>

namespace hea::binding {
namespace py = pybind11;
namespace {

// White space as the classic locale's stream extraction knows it, which splits list lines.
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

std::string_view trimmed_view(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return text.substr(0, 0);
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

[[noreturn]] void not_a_str(std::size_t row, PyObject* item) {
  std::string shown = py::repr(item).cast<std::string>();
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  throw py::type_error("row " + std::to_string(row) + ": a formula must be a str, not " +
                       Py_TYPE(item)->tp_name + " (" + shown + ")");
}

// The UTF-8 text of a str; for one with lone surrogates, the bytes surrogateescape gives back.
std::string_view text_of(PyObject* item, std::vector<py::bytes>& encoded) {
  Py_ssize_t size = 0;
  if (const char* utf8 = PyUnicode_AsUTF8AndSize(item, &size))
    return {utf8, static_cast<std::size_t>(size)};
  PyErr_Clear();
  PyObject* bytes = PyUnicode_AsEncodedString(item, "utf-8", "surrogateescape");
  if (bytes == nullptr) throw py::error_already_set();
  encoded.push_back(py::reinterpret_steal<py::bytes>(bytes));
  return {PyBytes_AS_STRING(bytes), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes))};
}

// Row k of an object array: a new reference to item.
void set_item(py::array& column, std::size_t row, PyObject* item) {
  Py_INCREF(item);
  static_cast<PyObject**>(column.mutable_data())[row] = item;
}

// The str of a formula without the white space around it: its text decoded again (the bytes of
// lone surrogates come back as they were). No Python code runs, so the list stays as it is.
py::str stripped(std::string_view formula) {
  PyObject* str = PyUnicode_DecodeUTF8(formula.data(), static_cast<Py_ssize_t>(formula.size()),
                                       "surrogateescape");
  if (str == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(str);
}

}  // namespace

FormulaTexts formula_texts(const py::list& formulas) {
  FormulaTexts texts;
  const auto rows = static_cast<std::size_t>(PyList_GET_SIZE(formulas.ptr()));
  texts.views.reserve(rows);
  texts.column = py::array(py::dtype("O"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(rows)});
  for (std::size_t row = 0; row < rows; ++row) {
    PyObject* item = PyList_GET_ITEM(formulas.ptr(), static_cast<Py_ssize_t>(row));
    if (!PyUnicode_Check(item)) not_a_str(row, item);
    const std::string_view text = text_of(item, texts.encoded);
    const std::string_view formula = trimmed_view(text);
    texts.views.push_back(formula);
    set_item(texts.column, row, formula.size() == text.size() ? item : stripped(formula).ptr());
  }
  return texts;
}

}  // namespace hea::binding
