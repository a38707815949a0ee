// The rows of a planned screen gathered as columns for Python.
#include "grid_rows.h"

#include <utility>

#include "hea/columns.h"

namespace hea::binding {
namespace {

// Takes the batches, in rank order, into the pass.
struct PassSink final : hea::RowSink {
  const GridJob& job;
  GridPass& pass;

  PassSink(const GridJob& j, GridPass& p) : job(j), pass(p) {}
  std::unique_ptr<Batch> make_batch() override { return std::make_unique<GridRows>(job); }
  bool take(Batch& rows, const Stretch&) override {
    auto& block = static_cast<GridRows&>(rows);
    if (block.size() == 0) return true;
    pass.rows += block.size();
    pass.blocks.push_back(std::move(block));
    return true;
  }
};

}  // namespace

GridJob::GridJob(std::shared_ptr<const hea::ScreenPlan> made) : plan(std::move(made)) {
  for (const int k : hea::screen_of(*plan).columns) {
    const hea::Column& c = hea::column_registry()[static_cast<std::size_t>(k)];
    if (c.kind == hea::ColumnKind::number) number_slots.push_back(c.slot);
    else if (c.slot >= static_cast<int>(hea::TextSlot::status)) text_slots.push_back(c.slot);
  }
}

void TextColumn::truncate(std::size_t rows) {
  ends.resize(rows);
  bytes.resize(rows == 0 ? 0 : ends.back());
}

GridRows::GridRows(const GridJob& j)
    : job(&j), numbers(j.number_slots.size()), texts(j.text_slots.size()) {}

void GridRows::add(std::uint64_t rank, const hea::Row& row) {
  ranks.push_back(rank);
  formulas.push(row.texts[static_cast<std::size_t>(hea::TextSlot::formula)]);
  for (std::size_t k = 0; k < job->number_slots.size(); ++k)
    numbers[k].push_back(row.numbers[static_cast<std::size_t>(job->number_slots[k])]);
  for (std::size_t k = 0; k < job->text_slots.size(); ++k)
    texts[k].push(row.texts[static_cast<std::size_t>(job->text_slots[k])]);
}

std::size_t GridRows::bytes() const {
  std::size_t total = size() * (8 + 8 * numbers.size() + 8 + 8 * texts.size());
  total += formulas.bytes.size();
  for (const TextColumn& column : texts) total += column.bytes.size();
  return total;
}

void GridRows::clear() {
  numbers.resize(job->number_slots.size());
  texts.resize(job->text_slots.size());
  truncate(0);
}

void GridRows::truncate(std::size_t rows) {
  ranks.resize(rows);
  formulas.truncate(rows);
  for (auto& column : numbers) column.resize(rows);
  for (auto& column : texts) column.truncate(rows);
}

GridPass grid_pass(const GridJob& job, std::uint64_t begin, std::uint64_t max_rows, unsigned jobs,
                   const std::function<bool()>& stop_asked) {
  GridPass pass;
  PassSink sink(job, pass);
  pass.totals = hea::run_screen(*job.plan, sink, {jobs, begin, max_rows, stop_asked});
  return pass;
}

}  // namespace hea::binding
