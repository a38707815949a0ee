// The formats of a results table.
#include "hea/output_format.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "hea/number_text.h"
#include "io/translation.h"

namespace hea {
namespace {

constexpr FormatInfo kFormats[] = {
    {"tsv", OutputFormat::tsv,
     to_translate("tab-separated table, the same fields on every line, LF (the default)")},
    {"csv", OutputFormat::csv, to_translate("comma-separated, RFC 4180, CR LF")},
    {"jsonl", OutputFormat::jsonl, to_translate("one JSON object per alloy")},
    {"wyniki", OutputFormat::wyniki,
     to_translate("exactly the layout of wyniki.txt: CR LF, each data field followed by a tab")},
};

constexpr std::string_view kLineEnd = "\r\n";

// Gathers a row in a stack buffer and appends it to the output in one piece, so that the hot path
// costs one append per row; a field too long for the buffer goes straight through.
class RowText {
 public:
  explicit RowText(std::string& out) : out_(out) {}
  ~RowText() { flush(); }
  [[gnu::always_inline]] void add(std::string_view text) {
    if (text.empty()) return;  // a default view has no data pointer, which memcpy must not get
    if (text.size() > sizeof buffer_ - used_) return add_long(text);
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void add(char c) {
    if (used_ == sizeof buffer_) flush();
    buffer_[used_++] = c;
  }
  void add_fixed6(double x) {
    if (kFixed6MaxChars > sizeof buffer_ - used_) flush();
    used_ = static_cast<std::size_t>(write_fixed6(x, buffer_ + used_) - buffer_);
  }

 private:
  void flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }
  [[gnu::noinline]] void add_long(std::string_view text) {
    flush();
    if (text.size() > sizeof buffer_) return (void)out_.append(text);
    std::memcpy(buffer_, text.data(), text.size());
    used_ = text.size();
  }
  std::string& out_;
  char buffer_[2048];
  std::size_t used_ = 0;
};

void add_csv_field(RowText& row, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return row.add(text);
  row.add('"');
  for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
    row.add(text.substr(0, quote + 1));
    row.add('"');
    text.remove_prefix(quote + 1);
  }
  row.add(text);
  row.add('"');
}

// Length of the valid UTF-8 sequence at the start of s, or 0 when it is not one.
std::size_t utf8_sequence(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  std::size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (n == 0 || s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((b(i) & 0xC0) != 0x80) return 0;
  if (n == 3 && ((lead == 0xE0 && b(1) < 0xA0) || (lead == 0xED && b(1) > 0x9F))) return 0;
  if (n == 4 && ((lead == 0xF0 && b(1) < 0x90) || (lead == 0xF4 && b(1) > 0x8F))) return 0;
  return n;
}

void add_json_char(RowText& row, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  if (c == '"' || c == '\\') {
    row.add('\\');
    row.add(static_cast<char>(c));
  } else if (c < 0x20 || c == 0x7F) {
    const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
    row.add(std::string_view(escape, sizeof escape));
  } else {
    row.add(static_cast<char>(c));
  }
}

void add_json_string(RowText& row, std::string_view text) {
  row.add('"');
  while (!text.empty()) {
    const std::size_t n = utf8_sequence(text);
    if (n == 1) add_json_char(row, static_cast<unsigned char>(text[0]));
    else if (n > 1) row.add(text.substr(0, n));
    else row.add("\\ufffd");
    text.remove_prefix(n == 0 ? 1 : n);
  }
  row.add('"');
}

}  // namespace

std::span<const FormatInfo> output_formats() { return kFormats; }

const FormatInfo* find_format(std::string_view name) {
  for (const FormatInfo& f : kFormats)
    if (f.name == name) return &f;
  return nullptr;
}

TableWriter::TableWriter(OutputFormat format, std::vector<int> columns, ColumnNaming naming)
    : format_(format),
      naming_(format == OutputFormat::wyniki ? ColumnNaming::legacy : naming),
      columns_(std::move(columns)) {
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    const Column& column = column_registry()[static_cast<std::size_t>(columns_[k])];
    const std::string key =
        (k == 0 ? "{\"" : ",\"") + std::string(column_name(column, naming_)) + "\":";
    fields_.push_back({column.kind == ColumnKind::number, column.slot, key});
  }
}

void TableWriter::append_header(std::string& out) const {
  if (format_ == OutputFormat::jsonl) return;
  const char separator = format_ == OutputFormat::csv ? ',' : '\t';
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    if (k > 0) out.push_back(separator);
    out.append(column_name(column_registry()[static_cast<std::size_t>(columns_[k])], naming_));
  }
  out.append(format_ == OutputFormat::tsv ? "\n" : kLineEnd);
}

namespace {

using Field = TableWriter::Field;

std::size_t at(int slot) { return static_cast<std::size_t>(slot); }

[[gnu::always_inline]] inline void add_field(RowText& row, const Field& f, const Row& values) {
  if (f.number) row.add_fixed6(values.numbers[at(f.slot)]);
  else row.add(values.texts[at(f.slot)]);
}

void add_tsv_row(RowText& row, const std::vector<Field>& fields, const Row& values) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) row.add('\t');
    add_field(row, fields[k], values);
  }
  row.add('\n');
}

void add_wyniki_row(RowText& row, const std::vector<Field>& fields, const Row& values) {
  for (const Field& f : fields) {
    add_field(row, f, values);
    row.add('\t');
  }
  row.add(kLineEnd);
}

void add_csv_row(RowText& row, const std::vector<Field>& fields, const Row& values) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) row.add(',');
    if (fields[k].number) row.add_fixed6(values.numbers[at(fields[k].slot)]);
    else add_csv_field(row, values.texts[at(fields[k].slot)]);
  }
  row.add(kLineEnd);
}

void add_jsonl_row(RowText& row, const std::vector<Field>& fields, const Row& values) {
  for (const Field& f : fields) {
    row.add(f.json_key);
    const double x = f.number ? values.numbers[at(f.slot)] : 0.0;
    if (!f.number) add_json_string(row, values.texts[at(f.slot)]);
    else if (std::isfinite(x)) row.add_fixed6(x);
    else row.add("null");
  }
  row.add(fields.empty() ? "{}\n" : "}\n");
}

}  // namespace

void TableWriter::append_row(std::string& out, const Row& values) const {
  RowText row(out);
  switch (format_) {
    case OutputFormat::tsv: return add_tsv_row(row, fields_, values);
    case OutputFormat::csv: return add_csv_row(row, fields_, values);
    case OutputFormat::jsonl: return add_jsonl_row(row, fields_, values);
    case OutputFormat::wyniki: return add_wyniki_row(row, fields_, values);
  }
}

}  // namespace hea
