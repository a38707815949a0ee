// small_grid: the compositions of a grid screened by the library, as `hea-params grid` screens
// them: the rows that pass the conditions, in grid order, as a tsv table.
//   small_grid STEP CONDITION ELEMENT...
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <hea/hea.h>

namespace {

// The rows of one stretch of the grid as tsv text, made on a worker thread.
class TsvBatch : public hea::RowSink::Batch {
 public:
  explicit TsvBatch(const hea::TableWriter& table) : table_(table) {}
  void add(std::uint64_t, const hea::Row& row) override {
    table_.append_row(text, row);
    ++rows_;
  }
  std::size_t size() const override { return rows_; }
  std::size_t bytes() const override { return text.size(); }
  void clear() override {
    text.clear();
    rows_ = 0;
  }
  void truncate(std::size_t) override {}  // no row limit is asked for
  std::string text;

 private:
  const hea::TableWriter& table_;
  std::size_t rows_ = 0;
};

// Writes the batches in grid order.
struct TsvSink : hea::RowSink {
  explicit TsvSink(const std::vector<int>& columns) : table(hea::OutputFormat::tsv, columns) {}
  hea::TableWriter table;
  std::unique_ptr<Batch> make_batch() override { return std::make_unique<TsvBatch>(table); }
  bool take(Batch& rows, const Stretch&) override {
    std::cout << static_cast<TsvBatch&>(rows).text;
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: small_grid STEP CONDITION ELEMENT...\n");
    return 2;
  }
  hea::Screen screen;
  screen.step = argv[1];
  screen.where = {argv[2]};
  screen.elements.assign(argv + 3, argv + argc);
  TsvSink sink(screen.columns);
  std::string header;
  sink.table.append_header(header);
  std::cout << header;
  const hea::ScreenOutcome outcome =
      hea::screen(screen, hea::ReferenceData::bundled(), sink, {2, {}, UINT64_MAX, {}});
  if (outcome.refusal.code != hea::ScreenCode::none) {
    std::fprintf(stderr, "small_grid: the screen is refused (code %d)\n",
                 static_cast<int>(outcome.refusal.code));
    return 2;
  }
  std::fprintf(stderr, "%llu of %llu compositions pass\n",
               static_cast<unsigned long long>(outcome.totals.passed),
               static_cast<unsigned long long>(outcome.totals.evaluated));
  return 0;
}
