// What a grid run is to do, read from its options and checked against the reference data: the
// grid, the conditions on its rows, the ranking and the part of the grid this run evaluates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hea/composition_grid.h"
#include "hea/evaluator.h"
#include "hea/filter.h"
#include "hea/literature_columns.h"
#include "hea/reference_data.h"
#include "options.h"

namespace hea {

// --top K --by COLUMN [--ascending].
struct TopRule {
  std::uint64_t k = 1;
  int slot = 0;  // the column's place in a row's numbers
  bool ascending = false;
};

struct GridPlan {
  ReferenceData data;
  GridLayout layout;
  Grid grid;                   // not built (size 0) for --count without conditions
  std::uint64_t total = 0;     // compositions of the whole grid
  RankRange ranks;             // the ranks this run evaluates: its shard
  std::vector<ElementProperties> properties;  // per listed element, as the list path has them
  std::vector<int> records;                   // per listed element: its record in the table
  std::optional<Filter> filter;               // every --where in one; none without
  std::optional<TopRule> top;
  bool count_only = false;
  LiteratureNeeds scan_needs;   // further columns every composition needs: conditions, ranking
  std::vector<int> columns;     // of the table, registry indexes in order
  LiteratureNeeds shown_needs;  // further columns the rows shown need
  bool shows_status = false;    // the table has the STATUS column
  EvaluatorOptions reading;     // the list path's reading of the printed formulas (their STATUS)
  double radius_unit_pm = 100;  // the radii's unit in pm: Å for the bundled table's, pm for sets
  ModelTemperature temperature;  // of the intermetallic-competition models

  std::string_view symbol(std::size_t i) const { return layout.elements[i].symbol; }
  bool evaluates() const { return filter.has_value() || !count_only; }
};

// What planning tells the user: its warnings in order, and the refusal that ended it.
struct GridPlanReport {
  std::vector<std::string> warnings;
  std::string refusal;  // empty when the plan was made
  int status = 0;       // the exit status of a refusal: 2, a wrong use
};

// The plan of the grid the options ask for, over data already loaded (the element table the
// symbols are looked up in); nothing, with report.refusal, when it cannot run. Prints nothing.
std::optional<GridPlan> make_grid_plan(const BatchOptions& o, ReferenceData data,
                                       GridPlanReport& report);

// The plan of the grid run the options ask for, its data loaded; nothing, with the message
// printed and status set (1: a data file cannot be read, 2: a wrong use), when it cannot run.
std::optional<GridPlan> plan_grid(const BatchOptions& o, int& status);

}  // namespace hea
