// The engine for the web page: the registries and a list run over a file in the worker's file
// system, chunk by chunk, giving the table's bytes, the rows to show and the warnings.
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hea/hea.h"
#include "io/list_reader.h"
#include "io/messages.h"
#include "io/translation.h"
#include "io/warnings.h"

namespace {

using emscripten::val;

const hea::ReferenceData& bundled_data() {
  static const hea::ReferenceData data = hea::ReferenceData::bundled();
  return data;
}

val column_registry() {
  val list = val::array();
  for (const hea::Column& c : hea::column_registry()) {
    val column = val::object();
    column.set("name", std::string(c.name));
    column.set("legacyName", std::string(hea::column_name(c, hea::ColumnNaming::legacy)));
    column.set("number", c.kind == hea::ColumnKind::number);
    column.set("unit", std::string(c.unit));
    column.set("definition", std::string(c.definition));
    column.set("description", std::string(c.description));
    column.set("source", std::string(c.source));
    column.set("default", false);
    list.call<void>("push", column);
  }
  for (int k : hea::default_columns()) list[k].set("default", true);
  return list;
}

val radius_set_names() {
  val list = val::array();
  for (const hea::RadiusSetInfo& r : hea::radius_sets()) list.call<void>("push", std::string(r.name));
  return list;
}

// The solid-solution windows the maps draw, from the bounds of the verdict rules.
val map_windows() {
  using hea::Limit;
  val windows = val::object();
  windows.set("yzOmegaMin", hea::threshold(Limit::yz2012_omega_min));
  windows.set("yzDeltaMax", hea::threshold(Limit::yz2012_delta_max));
  windows.set("guoEnthalpyMin", hea::threshold(Limit::guo2013_enthalpy_min));
  windows.set("guoEnthalpyMax", hea::threshold(Limit::guo2013_enthalpy_max));
  windows.set("guoDeltaMax", hea::threshold(Limit::guo2013_delta_max));
  return windows;
}

// What the page chose: the names as the program's options take them.
struct Settings {
  std::string format = "csv";    // --format
  std::string columns;           // --columns; empty: the default table
  std::string radii = "bundled"; // --radii
  bool extended = false;         // --formula extended
  bool total_groups = false;     // --groups total
  bool weight_basis = false;     // --basis wt
  bool status = false;           // --status
  bool strict = false;           // --strict
  bool legacy_names = false;     // --names legacy
  std::string list_name = "list";
  int shown_rows = 0;            // rows kept for the page's table, at most
};

// One run of a list, as the program's batch mode runs it on one thread.
class ListRun {
 public:
  explicit ListRun(const Settings& s) : settings_(s) { configure(); }

  // Empty when the settings are good, else what is wrong with them.
  std::string error() const { return error_; }

  // Opens the list; false (and error() says why) when it cannot be read.
  bool open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY);
    if (fd_ < 0) error_ = "cannot open the alloy list";
    else reader_ = std::make_unique<hea::ListReader>(fd_, 1u << 20);
    output_.clear();
    writer_->append_header(output_);
    return fd_ >= 0;
  }

  // Works on the next chunk of the list; false once the list has ended or --strict stopped it.
  bool step() {
    if (!reader_ || stopped_ || !reader_->next(chunk_)) return false;
    hea::for_each_line(chunk_, [&](std::string_view text, std::size_t number, bool cut) {
      if (!stopped_) line(text, number, cut);
    });
    return !stopped_;
  }

  // The table's bytes since the last call (the header first), as a view into the run: copy it.
  val take_output() {
    taken_.swap(output_);
    output_.clear();
    return val(emscripten::typed_memory_view(taken_.size(),
                                             reinterpret_cast<const unsigned char*>(taken_.data())));
  }
  std::string take_warnings() {
    std::string text = hea::render_log(log_, once_);
    log_.clear();
    return text;
  }
  val take_rows() {
    val rows = shown_;
    shown_ = val::array();
    return rows;
  }
  double rows() const { return static_cast<double>(rows_); }
  double bytes_read() const { return reader_ ? static_cast<double>(reader_->bytes_read) : 0.0; }
  bool refused() const { return stopped_; }
  val header() const {
    val names = val::array();
    for (int k : columns_)
      names.call<void>("push", std::string(hea::column_name(hea::column_registry()[k], naming_)));
    return names;
  }

  ~ListRun() {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  void configure() {
    const hea::FormatInfo* format = hea::find_format(settings_.format);
    const hea::RadiusSetInfo* radii = hea::find_radius_set(settings_.radii);
    std::string unknown;
    auto columns = settings_.columns.empty() ? std::optional(hea::default_columns())
                                             : hea::parse_column_list(settings_.columns, unknown);
    if (!format || !radii || !columns) {
      error_ = !format ? "unknown format" : !radii ? "unknown radius set" : "unknown column " + unknown;
      columns = hea::default_columns();
    }
    columns_ = *columns;
    if (settings_.status) columns_.push_back(hea::find_column("STATUS"));
    naming_ = settings_.legacy_names ? hea::ColumnNaming::legacy : hea::ColumnNaming::english;
    writer_ = std::make_unique<hea::TableWriter>(format ? format->format : hea::OutputFormat::csv,
                                                 columns_, naming_);
    options_.radii = radii ? radii->set : hea::RadiusSet::bundled;
    options_.extended_syntax = settings_.extended;
    options_.groups = settings_.total_groups ? hea::GroupReading::total : hea::GroupReading::multiplier;
    options_.basis = settings_.weight_basis ? hea::AmountBasis::weight : hea::AmountBasis::mole;
    evaluator_ = std::make_unique<hea::Evaluator>(bundled_data(), options_);
    rows_builder_ = std::make_unique<hea::RowBuilder>(bundled_data(), options_.radii, columns_);
  }

  // One list line to its row and its warnings, as the batch mode does.
  void line(std::string_view text, std::size_t number, bool cut) {
    const hea::LineFields fields = hea::split_line(text);
    const hea::AlloyEvaluation& alloy = evaluator_->evaluate(fields.formula);
    hea::Findings found = alloy.findings | hea::line_findings(fields);
    if (cut) found.add(hea::Finding::malformed);
    const hea::LinePlace place{settings_.list_name, number};
    if (cut) {
      hea::add_cut_line_note(fields.formula, place, notes_);
    } else {
      hea::add_line_notes(fields, place, notes_);
      hea::add_alloy_notes(alloy, fields.formula, bundled_data().elements, place, noted_, notes_);
    }
    if (settings_.strict && found.any_of(hea::kStrictFindings)) {
      notes_.add(hea::describe(settings_.list_name, number, hea::tr("error (--strict): no results")));
      stopped_ = true;
    } else {
      const hea::Row& row = rows_builder_->line_row(fields, alloy, found, cut);
      writer_->append_row(output_, row);
      if (rows_ < static_cast<std::uint64_t>(settings_.shown_rows)) show(row, number, found);
      ++rows_;
    }
    log_.add(notes_);
  }

  // The row as the page shows it: its line, each cell's text, the numbers to sort by, what the
  // maps draw and what was found doubtful.
  void show(const hea::Row& row, std::size_t number, hea::Findings found) {
    val cells = val::array();
    val keys = val::array();
    for (int k : columns_) {
      const hea::Column& c = hea::column_registry()[k];
      if (c.kind == hea::ColumnKind::text) {
        cells.call<void>("push", std::string(row.texts[static_cast<std::size_t>(c.slot)]));
        keys.call<void>("push", val::null());
      } else {
        const double x = row.numbers[static_cast<std::size_t>(c.slot)];
        char text[hea::kFixed6MaxChars];
        cells.call<void>("push", std::string(text, hea::format_fixed6(x, text)));
        keys.call<void>("push", x);
      }
    }
    val shown = val::object();
    shown.set("line", static_cast<double>(number));
    shown.set("cells", cells);
    shown.set("keys", keys);
    shown.set("formula", std::string(row.texts[static_cast<std::size_t>(hea::TextSlot::formula)]));
    std::string status;
    hea::append_status(status, found);
    shown.set("status", status);
    val map = val::object();
    const auto number_of = [&](hea::NumberSlot slot) { return row.numbers[static_cast<std::size_t>(slot)]; };
    map.set("delta", number_of(hea::NumberSlot::delta));
    map.set("enthalpy", number_of(hea::NumberSlot::enthalpy));
    map.set("omega", number_of(hea::NumberSlot::omega));
    shown.set("map", map);
    shown_.call<void>("push", shown);
  }

  Settings settings_;
  std::string error_;
  std::vector<int> columns_;
  hea::ColumnNaming naming_ = hea::ColumnNaming::english;
  std::unique_ptr<hea::TableWriter> writer_;
  hea::EvaluatorOptions options_;
  std::unique_ptr<hea::Evaluator> evaluator_;
  std::unique_ptr<hea::RowBuilder> rows_builder_;
  int fd_ = -1;
  std::unique_ptr<hea::ListReader> reader_;
  hea::ListChunk chunk_;
  std::string output_, taken_;
  hea::Notes notes_;
  hea::NoteLog log_;
  hea::OnceFilter once_;
  hea::RecordsNoted noted_;
  val shown_ = val::array();
  std::uint64_t rows_ = 0;
  bool stopped_ = false;
};

}  // namespace

EMSCRIPTEN_BINDINGS(hea_params) {
  using namespace emscripten;
  function("columns", &column_registry);
  function("radiusSets", &radius_set_names);
  function("mapWindows", &map_windows);
  value_object<Settings>("Settings")
      .field("format", &Settings::format)
      .field("columns", &Settings::columns)
      .field("radii", &Settings::radii)
      .field("extended", &Settings::extended)
      .field("totalGroups", &Settings::total_groups)
      .field("weightBasis", &Settings::weight_basis)
      .field("status", &Settings::status)
      .field("strict", &Settings::strict)
      .field("legacyNames", &Settings::legacy_names)
      .field("listName", &Settings::list_name)
      .field("shownRows", &Settings::shown_rows);
  class_<ListRun>("ListRun")
      .constructor<const Settings&>()
      .function("error", &ListRun::error)
      .function("open", &ListRun::open)
      .function("step", &ListRun::step)
      .function("takeOutput", &ListRun::take_output)
      .function("takeWarnings", &ListRun::take_warnings)
      .function("takeRows", &ListRun::take_rows)
      .function("rows", &ListRun::rows)
      .function("bytesRead", &ListRun::bytes_read)
      .function("refused", &ListRun::refused)
      .function("header", &ListRun::header);
}
