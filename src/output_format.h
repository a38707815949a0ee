// The formats of the batch results table: tsv (the layout of "wyniki.txt"), csv and jsonl.
#pragma once

#include <string>

#include "alloy.h"
#include "options.h"

// The header line of a format (jsonl has none).
void append_header(std::string& out, OutputFormat format);

// One alloy's row. tsv: exactly a data line of "wyniki.txt". csv: RFC 4180, CR LF, a field
// quoted when it holds a comma, a quote or a line break. jsonl: one object per line with the
// column names as keys, numbers as JSON numbers (the same six decimals) and null for nan and inf;
// bytes that are not UTF-8 become U+FFFD.
void append_row(std::string& out, OutputFormat format, const LineFields& fields,
                const Parameters& p);
