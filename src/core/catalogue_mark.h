// The mark of an English text meant for the program's catalogue: tables of constants in the
// library hold the English text, and src/io looks its translation up where it is shown.
#pragma once

namespace hea {

// Marks a text for the catalogue where it cannot be looked up at once (a table of constants);
// tr() (io/translation.h) translates it where it is shown.
constexpr const char* to_translate(const char* message) { return message; }

}  // namespace hea
