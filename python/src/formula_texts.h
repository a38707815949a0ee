// The formulas of a Python list as views of their UTF-8 text, for threads that run without the
// interpreter lock.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace hea::binding {

struct FormulaTexts {
  std::vector<std::string_view> views;  // one per row, surrounding white space left out
  std::vector<pybind11::bytes> encoded;  // the texts of strs that hold lone surrogates
  pybind11::array column;                // the formula column: the strs, or stripped copies
};

// The view of each str of the list: its UTF-8 text, or for a str decoded with surrogateescape
// the bytes it came from, so that the formula is the bytes a list file would hold. White space
// around a formula is left out, as it is around the first word of a list line. The formula
// column holds a reference to each str (a stripped copy where white space was left out), so the
// views stay valid while it lives, whatever becomes of the list. No Python code runs while the
// list is read; a row that is not a str raises TypeError naming the row.
FormulaTexts formula_texts(const pybind11::list& formulas);

}  // namespace hea::binding
