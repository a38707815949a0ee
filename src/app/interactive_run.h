// The interactive run: the three files of the working directory, the console transcript, the key
// wait and "wyniki.txt".
#pragma once

#include <istream>
#include <string_view>

#include "console.h"
#include "hea/reference_data.h"
#include "io/results_store.h"
#include "io/warnings.h"

namespace hea {

inline constexpr const char* kElementFile = "dane_metali.txt";
inline constexpr const char* kEnthalpyFile = "enthalpy_table.txt";
inline constexpr const char* kListFile = "lista_do_przeliczenia.txt";

// Runs the whole interactive job; returns the exit status.
int run_interactive();

// One pass per line of the list, until a read meets its end: a final line break, and an empty
// file, give one more pass with an empty line. Each alloy's transcript goes to the echo, its row
// to the store, its warnings to stderr.
void process_alloy_list(std::istream& list, std::string_view file_name, const ReferenceData& data,
                        Echo& echo, ResultsStore& store, OnceFilter& once);

}  // namespace hea
