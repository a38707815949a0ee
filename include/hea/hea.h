// The hea-params library in one include: reference data and its readers, the evaluator of alloy
// formulas, the output columns and table formats, and the composition grid with its filter and
// ranking. Everything a program, a binding or a web page needs to compute the parameters.
#pragma once

#include "hea/version.h"

#include "hea/element_table.h"
#include "hea/enthalpy_matrix.h"
#include "hea/property_table.h"
#include "hea/reference_data.h"

#include "hea/extended_formula.h"
#include "hea/findings.h"
#include "hea/formula.h"
#include "hea/evaluator.h"
#include "hea/literature_parameters.h"
#include "hea/parameters.h"

#include "hea/alloy_line.h"
#include "hea/columns.h"
#include "hea/literature_columns.h"
#include "hea/number_text.h"
#include "hea/printed_value.h"
#include "hea/output_format.h"

#include "hea/grid_layout.h"
#include "hea/composition_grid.h"
#include "hea/filter.h"
#include "hea/error_text.h"

#include "hea/row_builder.h"
#include "hea/screen.h"
