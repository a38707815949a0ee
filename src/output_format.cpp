// The formats of the batch results table.
#include "output_format.h"

#include <array>
#include <cmath>
#include <string_view>

#include "number_text.h"
#include "results.h"

namespace {

constexpr std::array<std::string_view, 11> kColumns = {
    "WZOR",     "VEC",   "DELTA", "CHI",       "ENTROPIA", "T_TOPNIENIA",
    "ENTALPIA", "OMEGA", "WARUNKI_PRZETWARZANIA", "STRUKTURA", "ZRODLO"};

std::array<double, 7> numbers(const Parameters& p) {
  return {p.vec, p.delta, p.chi, p.entropia, p.temperatura_topnienia, p.entalpia, p.omega};
}

std::array<std::string_view, 3> words(const LineFields& f) {
  return {f.processing_condition, f.struktura, f.references};
}

void append_csv_field(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void append_csv_row(std::string& out, const LineFields& f, const Parameters& p) {
  append_csv_field(out, f.surowa_linijka);
  for (double x : numbers(p)) {
    out.push_back(',');
    append_fixed6(out, x);
  }
  for (std::string_view word : words(f)) {
    out.push_back(',');
    append_csv_field(out, word);
  }
  out.append(kLineEnd);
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

void append_json_char(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  if (c == '"' || c == '\\') {
    out.push_back('\\');
    out.push_back(static_cast<char>(c));
  } else if (c < 0x20 || c == 0x7F) {
    out.append("\\u00");
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  } else {
    out.push_back(static_cast<char>(c));
  }
}

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  while (!text.empty()) {
    const std::size_t n = utf8_sequence(text);
    if (n == 1) append_json_char(out, static_cast<unsigned char>(text[0]));
    else if (n > 1) out.append(text.substr(0, n));
    else out.append("\\ufffd");
    text.remove_prefix(n == 0 ? 1 : n);
  }
  out.push_back('"');
}

void append_json_key(std::string& out, std::size_t column) {
  out.append(column == 0 ? "{\"" : ",\"");
  out.append(kColumns[column]);
  out.append("\":");
}

void append_jsonl_row(std::string& out, const LineFields& f, const Parameters& p) {
  append_json_key(out, 0);
  append_json_string(out, f.surowa_linijka);
  std::size_t column = 1;
  for (double x : numbers(p)) {
    append_json_key(out, column++);
    if (std::isfinite(x)) append_fixed6(out, x);
    else out.append("null");
  }
  for (std::string_view word : words(f)) {
    append_json_key(out, column++);
    append_json_string(out, word);
  }
  out.append("}\n");
}

}  // namespace

void append_header(std::string& out, OutputFormat format) {
  if (format == OutputFormat::jsonl) return;
  if (format == OutputFormat::tsv) {
    out.append(kResultsHeader);
  } else {
    for (std::size_t k = 0; k < kColumns.size(); ++k) {
      if (k > 0) out.push_back(',');
      out.append(kColumns[k]);
    }
  }
  out.append(kLineEnd);
}

void append_row(std::string& out, OutputFormat format, const LineFields& fields,
                const Parameters& p) {
  switch (format) {
    case OutputFormat::tsv: return append_tsv_row(out, fields, p);
    case OutputFormat::csv: return append_csv_row(out, fields, p);
    case OutputFormat::jsonl: return append_jsonl_row(out, fields, p);
  }
}
