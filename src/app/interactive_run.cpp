// The interactive run: load, pass over the list, prompt, key, results file.
#include "interactive_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "diagnostics.h"
#include "exit_status.h"
#include "hea/byte_order_mark.h"
#include "hea/evaluator.h"
#include "hea/input_file.h"
#include "hea/messages.h"
#include "hea/translation.h"
#include "signals.h"
#include "transcript.h"

namespace hea {
namespace {

void print_issues(const std::vector<DataIssue>& issues, std::string_view file_name) {
  for (const DataIssue& issue : issues) print_warning(data_issue_text(issue, file_name));
}

ElementTable load_element_table() {
  std::ifstream in;
  if (!open_input(in, kElementFile)) {
    std::cout << "Nie udalo sie otworzyc pliku z danymi pierwiastkow!" << std::endl;
    return {};
  }
  std::vector<DataIssue> issues;
  ElementTable table = read_element_table(in, issues);
  print_issues(issues, kElementFile);
  return table;
}

EnthalpyMatrix load_enthalpy_matrix() {
  std::ifstream in;
  if (!open_input(in, kEnthalpyFile)) {
    print_warning(describe(kEnthalpyFile, 0,
                           tr("cannot open the file; every alloy's mixing enthalpy will be 0")));
    return {};
  }
  std::vector<DataIssue> issues;
  EnthalpyMatrix matrix = read_enthalpy_matrix(in, issues);
  print_issues(issues, kEnthalpyFile);
  return matrix;
}

// A line read from a stream opened as text on the system the lists come from: a carriage
// return just before the line feed belongs to the line end.
void drop_line_end_cr(std::string& line, bool ended_by_line_feed) {
  if (ended_by_line_feed && !line.empty() && line.back() == '\r') line.pop_back();
}

struct ListPass {
  Evaluator evaluator;
  Echo& echo;
  ResultsStore& store;
  OnceFilter& once;
  RecordsNoted noted;
  std::string transcript;
  Notes notes;

  void process_line(std::string_view line, const LinePlace& place) {
    const LineFields fields = split_line(line);
    const AlloyEvaluation& alloy = evaluator.evaluate(fields.formula);
    add_line_notes(fields, place, notes);
    add_alloy_notes(alloy, fields.formula, evaluator.data().elements, place, noted, notes);
    transcript.clear();
    append_transcript(transcript, line, fields, alloy.normalised);
    echo.write(transcript);
    store.append(fields, alloy.parameters);
    print_notes(notes, once);
  }
};

void run_list_pass(const ReferenceData& data, Echo& echo, ResultsStore& store, OnceFilter& once) {
  std::ifstream list;
  if (!open_input(list, kListFile)) {
    print_warning(
        describe(kListFile, 0, tr("cannot open the alloy list; the results will have no rows")));
    return;
  }
  process_alloy_list(list, kListFile, data, echo, store, once);
}

// Writes the header and every stored row to kResultsFile, replacing it. On failure (the file
// cannot be created or fully written) a message on stderr, and false.
bool write_results_file(const ResultsStore& store) {
  ignore_file_size_signal();
  const EndSignalsHeld held;
  const int fd = ::open(kResultsFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    print_warning(describe(kResultsFile, 0, fill(tr("cannot create the results file: {1}"),
                                                 {std::strerror(errno)})));
    return false;
  }
  const bool written = write_store(fd, store);
  const int write_error = errno;
  const bool closed = ::close(fd) == 0;
  if (written && closed) return true;
  print_warning(describe(kResultsFile, 0,
                         fill(tr("cannot write the whole results file: {1}"),
                              {std::strerror(written ? errno : write_error)})));
  return false;
}

}  // namespace

void process_alloy_list(std::istream& list, std::string_view file_name, const ReferenceData& data,
                        Echo& echo, ResultsStore& store, OnceFilter& once) {
  skip_byte_order_mark(list);
  ListPass pass{Evaluator(data), echo, store, once, {}, {}, {}};
  std::string line;
  for (std::size_t line_number = 1; !list.eof(); ++line_number) {
    std::getline(list, line);
    if (list.bad() || (list.fail() && !list.eof())) {
      print_warning(
          describe(file_name, line_number, tr("read error; the rest of the list is skipped")));
      break;
    }
    drop_line_end_cr(line, !list.eof());
    pass.process_line(line, {file_name, line_number});
  }
}

int run_interactive() {
  std::ios::sync_with_stdio(false);
  Echo echo{std::cout, isatty(STDOUT_FILENO) == 1};
  OnceFilter once;
  ReferenceData data{load_element_table(), load_enthalpy_matrix(), {}};
  data.coverage = enthalpy_coverage(data.enthalpy);  // known when it is the bundled matrix
  ResultsStore results;
  run_list_pass(data, echo, results, once);
  echo.write(kKeyPrompt);
  std::cout.flush();
  if (wait_for_key() == KeyWait::console_closed) return kExitFailure;
  return write_results_file(results) ? kExitOk : kExitFailure;
}

}  // namespace hea
