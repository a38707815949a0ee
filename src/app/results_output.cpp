// The results file of either run, with its messages and its removal on an end signal.
#include "results_output.h"

#include <cerrno>
#include <cstring>

#include "diagnostics.h"
#include "io/messages.h"
#include "io/translation.h"
#include "signals.h"

namespace hea {
namespace {

// Why a target that is an input is refused, by the input's place in RunInputs, then standard
// input, an input of every run.
constexpr const char* kSameFile[] = {
    to_translate("'{1}' and '{2}' are the same file: the results would replace the alloy list"),
    to_translate("'{1}' and '{2}' are the same file: the results would replace the element data "
                 "file"),
    to_translate("'{1}' and '{2}' are the same file: the results would replace the pair enthalpy "
                 "matrix"),
    to_translate("'{1}' and '{2}' are the same file: the results would replace standard input"),
};

std::string same_file_text(const OutputFile& out, const std::string& path,
                           const RunInputs& inputs) {
  const std::size_t k = out.same_input();
  const std::string input = k < inputs.size() ? inputs[k] : "-";
  const std::string input_name = input == "-" ? tr("(standard input)") : input;
  const std::string output_name = path == "-" ? tr("(standard output)") : path;
  return fill(tr(kSameFile[out.same_input()]), {input_name, output_name});
}

// The folder of a file, as the user reads it: "." for a bare name.
std::string folder_of(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

bool report_open_failure(const OutputFile& out, const std::string& path,
                         const RunInputs& inputs) {
  const std::string reason = std::strerror(out.error_number());
  switch (out.error()) {
    case OutputFile::Error::is_directory:
      print_warning(located(path, 0, tr("is a directory; the results cannot replace it")));
      break;
    case OutputFile::Error::same_as_input:
      print_warning(same_file_text(out, path, inputs));
      break;
    case OutputFile::Error::output_closed:
      print_warning(tr("standard output is closed: the results have nowhere to go (give a file "
                       "with -o)"));
      break;
    case OutputFile::Error::write_protected:
      print_warning(located(path, 0, fill(tr("the results file cannot be written ({1}); it "
                                              "stays as it was"),
                                           {reason})));
      break;
    case OutputFile::Error::create_failed:
      print_warning(located(path, 0, fill(tr("cannot create the results file: {1}"), {reason})));
      break;
    case OutputFile::Error::temporary_failed:
      print_warning(fill(tr("cannot create a temporary file in {1} to replace {2}: {3}"),
                         {folder_of(out.target()), out.target(), reason}));
      break;
    default:
      print_warning(located(path, 0, fill(tr("cannot open the output: {1}"), {reason})));
  }
  return false;
}

}  // namespace

bool open_results(OutputFile& out, const std::string& path, const RunInputs& inputs) {
  if (!out.open(path, inputs)) return report_open_failure(out, path, inputs);
  // Held until the removal is armed, so that no end signal can leave the new file behind.
  const EndSignalsHeld held;
  if (!out.create_temporary()) return report_open_failure(out, path, inputs);
  if (out.temporary().empty() || remove_on_end_signal(out.temporary())) return true;
  out.abandon();
  print_warning(located(path, 0, fill(tr("cannot create the results file: {1}"),
                                       {std::strerror(ENAMETOOLONG)})));
  return false;
}

bool finish_results(OutputFile& out, const char* failure_pattern) {
  const bool done = out.finish();
  release_temporary_file();
  if (!done)
    print_warning(located(out.target(), 0,
                           fill(failure_pattern, {std::strerror(out.error_number())})));
  return done;
}

void abandon_results(OutputFile& out) {
  out.abandon();
  release_temporary_file();
}

bool write_results(OutputFile& out, std::string_view bytes) {
  if (out.write(bytes)) return true;
  print_warning(located(out.to_standard_output() ? tr("(standard output)") : out.target(), 0,
                         fill(tr("cannot write the results: {1}"),
                              {std::strerror(out.error_number())})));
  return false;
}

}  // namespace hea
