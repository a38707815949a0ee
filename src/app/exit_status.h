// The program's exit statuses, in one place.
#pragma once

namespace hea {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a file could not be opened, read or written
inline constexpr int kExitUsage = 2;    // wrong use of the options; also --strict failures

}  // namespace hea
