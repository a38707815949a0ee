// The command line of the batch mode: what the options mean and how they are read.
#pragma once

#include <optional>
#include <string>

enum class OutputFormat { tsv, csv, jsonl };

struct BatchOptions {
  std::string list = "-";    // alloy list; "-" is standard input
  std::string output = "-";  // results table; "-" is standard output
  std::string elements;      // element table file; empty: the bundled one
  std::string enthalpy;      // enthalpy matrix file; empty: the bundled one
  OutputFormat format = OutputFormat::tsv;
  unsigned jobs = 0;         // worker threads; 0: all cores
  bool echo = false;         // the interactive console transcript on stderr
  bool strict = false;       // unknown symbols, malformed formulas, damaged data: an error
};

inline constexpr int kExitUsage = 2;  // wrong use of the options; also --strict failures

// Reads the options. Returns the options to run with, or sets exit_status and returns nothing
// when the run ends here (after --help or --version: 0; after a wrong use: kExitUsage, with a
// one-line message and a hint on stderr).
std::optional<BatchOptions> parse_options(int argc, char** argv, int& exit_status);
