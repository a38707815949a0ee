// The compiled part of hea_params.grid: a grid planned from the Python arguments, and its
// passes handed back as numpy arrays and lists of str.
#pragma once

#include <pybind11/pybind11.h>

namespace hea::binding {

// Adds plan_grid() and the class Grid to the module.
void define_grid(pybind11::module_& m);

}  // namespace hea::binding
