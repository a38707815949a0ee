// The standard descriptors 0-2 kept taken, so that no file the program opens can land on one.
#pragma once

namespace hea {

// Run first thing: a closed standard input, output or error is taken by /dev/null opened the
// other way round (write-only for input, read-only for output and error), so that the next file
// opened cannot become it (warnings would land in the results, the results in the list) while
// reading or writing it still fails as on a closed descriptor (EBADF).
void occupy_closed_standard_descriptors();

// False when standard input cannot be read (closed, or open for writing only).
bool standard_input_readable();

}  // namespace hea
