// The results file of a run: open, write, finish or abandon, each failure told on stderr.
#include "results_output.h"

#include <cerrno>
#include <cstring>

#include "diagnostics.h"
#include "hea/messages.h"
#include "hea/translation.h"
#include "signals.h"

namespace hea {

bool open_output(OutputFile& out, const std::string& path) {
  if (out.open(path)) {
    if (out.temporary().empty() || remove_on_end_signal(out.temporary())) return true;
    out.abandon();
    errno = ENAMETOOLONG;
    print_warning(describe(path, 0, fill(tr("cannot create the results file: {1}"),
                                         {std::strerror(errno)})));
    return false;
  }
  const std::string reason = std::strerror(out.error_number());
  switch (out.error()) {
    case OutputFile::Error::is_directory:
      print_warning(describe(path, 0, tr("is a directory; the results cannot replace it")));
      break;
    case OutputFile::Error::temporary_failed:
      print_warning(
          describe(out.target(), 0, fill(tr("cannot create the results file: {1}"), {reason})));
      break;
    default:
      print_warning(describe(path, 0, fill(tr("cannot open the output: {1}"), {reason})));
  }
  return false;
}

bool finish_output(OutputFile& out) {
  const bool done = out.finish();
  release_temporary_file();
  if (!done)
    print_warning(describe(out.target(), 0, fill(tr("cannot write the results file: {1}"),
                                                 {std::strerror(out.error_number())})));
  return done;
}

void abandon_output(OutputFile& out) {
  out.abandon();
  release_temporary_file();
}

bool write_output(OutputFile& out, std::string_view bytes) {
  if (out.write(bytes)) return true;
  print_warning(describe(out.to_standard_output() ? tr("(standard output)") : out.target(), 0,
                         fill(tr("cannot write the results: {1}"),
                              {std::strerror(out.error_number())})));
  return false;
}

}  // namespace hea
