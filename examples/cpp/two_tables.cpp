// two_tables: each formula's row of results twice, once with the bundled data and once with an
// element table and enthalpy matrix read from files, both held in one process.
//   two_tables -e ELEMENTS -m ENTHALPY FORMULA...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <hea/hea.h>

namespace {

struct Arguments {
  std::string elements, enthalpy;
  std::vector<std::string> formulas;
};

bool read_arguments(int argc, char** argv, Arguments& a) {
  for (int k = 1; k < argc; ++k) {
    const std::string_view word = argv[k];
    if ((word == "-e" || word == "-m") && k + 1 < argc) (word == "-e" ? a.elements : a.enthalpy) = argv[++k];
    else a.formulas.emplace_back(word);
  }
  return !a.elements.empty() && !a.enthalpy.empty() && !a.formulas.empty();
}

// The row of one formula, as the program's tsv table has it.
std::string row(hea::Evaluator& evaluator, const std::string& formula) {
  const hea::TableWriter writer(hea::OutputFormat::tsv, hea::default_columns());
  std::string out;
  writer.append_row(out, hea::make_row(hea::split_line(formula),
                                       evaluator.evaluate(formula).parameters));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  if (!read_arguments(argc, argv, a)) {
    std::fprintf(stderr, "usage: two_tables -e ELEMENTS -m ENTHALPY FORMULA...\n");
    return 2;
  }
  std::ifstream elements(a.elements, std::ios::binary), enthalpy(a.enthalpy, std::ios::binary);
  if (!elements || !enthalpy) {
    std::fprintf(stderr, "two_tables: cannot open %s or %s\n", a.elements.c_str(), a.enthalpy.c_str());
    return 1;
  }
  std::vector<hea::DataIssue> issues;
  const hea::ReferenceData from_files = hea::ReferenceData::read(elements, enthalpy, issues);
  const hea::ReferenceData bundled = hea::ReferenceData::bundled();
  hea::Evaluator with_bundled(bundled), with_files(from_files);
  for (const std::string& formula : a.formulas) {
    std::cout << "bundled\t" << row(with_bundled, formula);
    std::cout << "files\t" << row(with_files, formula);
  }
  std::cout << issues.size() << " issue(s) in the files\n";
  return 0;
}
