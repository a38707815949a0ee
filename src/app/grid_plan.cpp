// What a grid run is to do: the grid texts read, the symbols checked against the element table,
// the conditions compiled, the ranking and the shard read; every wrong use told in one line.
#include "grid_plan.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "diagnostics.h"
#include "exit_status.h"
#include "hea/evaluator.h"
#include "io/messages.h"
#include "io/translation.h"
#include "reference_files.h"

namespace hea {
namespace {

constexpr std::size_t kShownText = 60;

std::string quoted(std::string_view text) { return "'" + printable(text, kShownText) + "'"; }

// The argument an error is about, as the user wrote it.
std::string argument_of(const GridError& e) {
  if (e.code == GridErrorCode::no_elements) return "grid";
  switch (e.argument) {
    case GridArgument::step: return "--step " + quoted(e.text);
    case GridArgument::pick: return "--pick " + quoted(e.text);
    case GridArgument::shard: return "--shard " + quoted(e.text);
    case GridArgument::element: return fill(tr("element {1}"), {quoted(e.text)});
    case GridArgument::none: break;
  }
  return "grid";
}

// What is wrong with a text of the grid, beyond its place; the codes of one family at a time.
std::string text_fault(const GridError& e) {
  const std::string at = std::to_string(e.position);
  switch (e.code) {
    case GridErrorCode::too_long:
      return fill(tr("longer than {1} characters"), {std::to_string(kGridMaxTextChars)});
    case GridErrorCode::empty: return tr("empty");
    case GridErrorCode::bad_symbol:
      return tr("not an element symbol (a capital letter and at most two small ones)");
    case GridErrorCode::unexpected_character:
      return fill(tr("unexpected {1} at position {2}"),
                  {quoted(std::string_view(e.text).substr(e.position)), at});
    case GridErrorCode::bad_number: return fill(tr("a number is expected at position {1}"), {at});
    case GridErrorCode::above_one: return tr("a mole fraction or step above 1");
    case GridErrorCode::bounds_reversed: return tr("the lower bound is above the upper one");
    case GridErrorCode::number_too_big: return tr("a number beyond 64 bits");
    default: return {};
  }
}

std::string grid_fault(const GridError& e, std::size_t listed) {
  switch (e.code) {
    case GridErrorCode::duplicate_symbol: return tr("listed twice");
    case GridErrorCode::no_elements:
      return tr("no element given: hea-params grid [options] ELEMENT...");
    case GridErrorCode::too_many_elements:
      return fill(tr("more than {1} elements"), {std::to_string(kGridMaxElements)});
    case GridErrorCode::zero_step: return tr("a step of 0");
    case GridErrorCode::step_not_whole:
      return fill(tr("1/{1} is not a whole number: the step must divide 1"), {e.text});
    case GridErrorCode::step_too_fine: return tr("a step finer than 0.000001");
    case GridErrorCode::pick_zero: return tr("at least one element must be picked");
    case GridErrorCode::pick_reversed: return tr("the first number is above the second");
    case GridErrorCode::pick_above_elements:
      return fill(tr("more elements than the {1} listed"), {std::to_string(listed)});
    case GridErrorCode::shard_index_zero: return tr("shards count from 1");
    case GridErrorCode::shard_count_zero: return tr("a count of 0 shards");
    case GridErrorCode::shard_index_above_count: return tr("the shard is beyond the count");
    case GridErrorCode::grid_too_large:
      return tr("too large for the rank tables: use a coarser step, fewer elements or a smaller "
                "--pick");
    case GridErrorCode::too_many_compositions:
      return tr("more than 2^64 - 1 compositions: use a coarser step or fewer elements");
    default: return text_fault(e);
  }
}

bool refuse(const std::string& text, GridPlanReport& report) {
  report.refusal = text;
  report.status = kExitUsage;
  return false;
}

bool refuse(const GridError& e, std::size_t listed, GridPlanReport& report) {
  return refuse(argument_of(e) + ": " + grid_fault(e, listed), report);
}

// " (did you mean Fe?)" for a symbol the table does not know, with the list path's rule
// (ElementTable::nearest); empty when no one symbol is close.
std::string suggestion(const ElementTable& table, std::string_view symbol) {
  const int k = table.nearest(symbol);
  if (k < 0) return {};
  return fill(tr(" (did you mean {1}?)"), {printable(table[k].symbol, kShownText)});
}

}  // namespace

namespace {

// The grid's texts into plan.layout; a bad symbol gets the table's close symbols as a hint.
bool read_layout(const GridOptions& g, GridPlan& plan, GridPlanReport& report) {
  const std::vector<std::string_view> elements(g.elements.begin(), g.elements.end());
  GridParse<GridLayout> layout = parse_grid_layout({g.step, g.pick, elements});
  if (!layout.ok()) {
    std::string hint;
    if (layout.error.code == GridErrorCode::bad_symbol)
      hint = suggestion(plan.data.elements,
                        std::string_view(layout.error.text).substr(0, layout.error.length));
    return refuse(argument_of(layout.error) + ": " + grid_fault(layout.error, elements.size()) + hint,
                  report);
  }
  plan.layout = std::move(layout.value);
  return true;
}

// The listed elements' properties and records, taken from the evaluation of a formula of them
// all: exactly what the list path looks up for each symbol, radius set included. An unknown
// symbol is refused; elements without data get the list path's warnings.
bool look_up_elements(const BatchOptions& o, GridPlan& plan, GridPlanReport& report) {
  std::string formula;
  for (const GridElement& e : plan.layout.elements) formula += e.symbol;
  Evaluator evaluator(plan.data, EvaluatorOptions{o.reading.radii});
  const AlloyEvaluation& alloy = evaluator.evaluate(formula);
  for (std::size_t i = 0; i < alloy.records.size(); ++i) {
    if (alloy.records[i] >= 0) continue;
    return refuse(fill(tr("element {1}: unknown element symbol"), {quoted(o.grid->elements[i])}) +
                      suggestion(plan.data.elements, plan.symbol(i)),
                  report);
  }
  RecordsNoted noted;
  Notes notes;
  add_alloy_notes(alloy, formula, plan.data.elements, {"grid", 0}, noted, notes);
  for (const Note& note : notes.items) report.warnings.push_back(note.text);
  plan.properties = alloy.properties;
  plan.records = alloy.records;
  return true;
}

}  // namespace

namespace {

// Bounds between two steps were rounded inward; a fixed value between two steps holds in no
// composition.
void warn_rounded_bounds(const GridOptions& g, const GridLayout& layout, GridPlanReport& report) {
  for (std::size_t i = 0; i < layout.elements.size(); ++i) {
    const GridElement& e = layout.elements[i];
    if (!e.rounded) continue;
    const std::string element = quoted(g.elements[i]);
    const char* text = e.fixed ? tr("element {1}: not a whole number of steps of {2}; no "
                                    "composition holds the element")
                               : tr("element {1}: a bound between two steps of {2} is rounded "
                                    "inward to a whole step");
    report.warnings.push_back(fill(text, {element, g.step}));
  }
}

// The columns --where and --by name: the number columns as their place in a row's numbers, a
// text column remembered for its message.
struct ColumnNames {
  std::vector<int> columns;  // registry indexes of the number columns named
  std::string text_column;   // the last text column named

  int resolve(std::string_view name) {
    const int k = find_column(name);
    if (k < 0) return -1;
    const Column& c = column_registry()[static_cast<std::size_t>(k)];
    if (c.kind != ColumnKind::number) {
      text_column = std::string(name);
      return -1;
    }
    columns.push_back(k);
    return c.slot;
  }
};

std::string filter_error_text(std::string_view text, const FilterError& error,
                              const ColumnNames& names) {
  if (error.code == FilterErrorCode::unknown_column && error.token == names.text_column)
    return fill(tr("--where {1}: position {2}: {3} is not a number column"),
                {quoted(text), std::to_string(error.position), quoted(error.token)});
  return fill(tr("--where {1}: {2}"), {quoted(text), describe(error)});
}

// Every --where compiled, all of them into one filter.
bool compile_conditions(const GridOptions& g, ColumnNames& names, GridPlan& plan,
                        GridPlanReport& report) {
  if (g.where.empty()) return true;
  std::vector<Filter> filters;
  for (const std::string& text : g.where) {
    FilterCompilation compiled =
        compile_filter(text, [&names](std::string_view name) { return names.resolve(name); });
    if (!compiled.ok()) return refuse(filter_error_text(text, compiled.error, names), report);
    filters.push_back(std::move(compiled.filter));
  }
  plan.filter = combine_and(filters);
  return true;
}

bool read_whole(const std::string& text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= 1;
}

// --top, --by and --ascending, which belong together, and --count, which excludes them.
bool read_ranking(const GridOptions& g, ColumnNames& names, GridPlan& plan,
                  GridPlanReport& report) {
  if (g.top.empty()) {
    if (!g.by.empty()) return refuse(tr("--by needs --top K"), report);
    if (g.ascending) return refuse(tr("--ascending needs --top K and --by COLUMN"), report);
    return true;
  }
  TopRule rule;
  rule.ascending = g.ascending;
  if (!read_whole(g.top, rule.k))
    return refuse(fill(tr("--top needs a whole number from 1 on, not {1}"), {quoted(g.top)}),
                  report);
  if (g.count) return refuse(tr("--count and --top exclude each other"), report);
  if (g.by.empty()) return refuse(tr("--top needs --by COLUMN"), report);
  const int slot = names.resolve(g.by);
  if (slot < 0 && names.text_column == g.by)
    return refuse(fill(tr("--by {1}: not a number column"), {quoted(g.by)}), report);
  if (slot < 0)
    return refuse(fill(tr("--by {1}: unknown column (see --list-columns)"), {quoted(g.by)}),
                  report);
  rule.slot = slot;
  plan.top = rule;
  return true;
}

}  // namespace

namespace {

// The grid with its rank tables; for --count without conditions its count alone, which needs
// no tables and so works on grids too large for them.
bool make_grid(GridPlan& plan, GridPlanReport& report) {
  const std::size_t listed = plan.layout.elements.size();
  if (!plan.evaluates()) {
    GridParse<GridCount> count = count_grid(plan.layout);
    if (count.ok() && count.value.overflow) count.error.code = GridErrorCode::too_many_compositions;
    if (!count.ok()) return refuse(count.error, listed, report);
    plan.total = count.value.value;
    return true;
  }
  GridParse<Grid> grid = build_grid(plan.layout);
  if (!grid.ok()) return refuse(grid.error, listed, report);
  plan.grid = std::move(grid.value);
  plan.total = plan.grid.total();
  return true;
}

bool read_shard(const GridOptions& g, Shard& shard, GridPlanReport& report) {
  if (g.shard.empty()) return true;
  const GridParse<Shard> parsed = parse_shard(g.shard);
  if (!parsed.ok()) return refuse(parsed.error, 0, report);
  shard = parsed.value;
  return true;
}

}  // namespace

std::optional<GridPlan> make_grid_plan(const BatchOptions& o, ReferenceData data,
                                       GridPlanReport& report) {
  GridPlan plan;
  plan.data = std::move(data);
  const GridOptions& g = *o.grid;
  ColumnNames names;
  Shard shard;
  if (!read_layout(g, plan, report) || !look_up_elements(o, plan, report) ||
      !compile_conditions(g, names, plan, report) || !read_ranking(g, names, plan, report) ||
      !read_shard(g, shard, report))
    return std::nullopt;
  plan.count_only = g.count;
  plan.scan_needs = literature_needs(names.columns);
  plan.columns = shown_columns(o);
  plan.shown_needs = literature_needs(plan.columns);
  plan.shows_status = std::find(plan.columns.begin(), plan.columns.end(),
                                find_column("STATUS")) != plan.columns.end();
  plan.reading.radii = o.reading.radii;
  plan.radius_unit_pm = o.reading.radii == RadiusSet::bundled ? 100.0 : 1.0;
  plan.temperature = o.temperature;
  warn_rounded_bounds(g, plan.layout, report);
  if (!make_grid(plan, report)) return std::nullopt;
  plan.ranks = g.shard.empty() ? RankRange{0, plan.total} : shard_range(plan.total, shard);
  if (plan.total == 0)
    report.warnings.push_back(
        tr("no composition of the grid meets the bounds; the table has no rows"));
  return plan;
}

std::optional<GridPlan> plan_grid(const BatchOptions& o, int& status) {
  std::optional<ReferenceData> data = load_reference_data(o, status);
  if (!data) return std::nullopt;
  GridPlanReport report;
  std::optional<GridPlan> plan = make_grid_plan(o, std::move(*data), report);
  for (const std::string& warning : report.warnings) print_warning(warning);
  if (!plan) print_warning(report.refusal);
  status = report.status;
  return plan;
}

}  // namespace hea
