// The pass over the alloy list of the interactive run: read, echo, evaluate, store.
#pragma once

#include <istream>
#include <string_view>

#include "console.h"
#include "results.h"

inline constexpr const char* kListFile = "lista_do_przeliczenia.txt";

// Runs the pass over kListFile in the working directory into wyniki. A missing list gives no
// rows (and a warning on stderr).
void wczytuje_liste_do_przeliczenia(Echo& echo);

// One pass per line of the list, until a read meets its end: a final line break, and an empty
// file, give one more pass with an empty line. Each alloy's row goes to the store.
void process_alloy_list(std::istream& lista, std::string_view file_name, Echo& echo,
                        ResultsStore& store);
