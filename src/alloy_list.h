// The pass over the alloy list of the interactive run: read, echo, evaluate, store.
#pragma once

#include <istream>
#include <string_view>

#include "alloy.h"
#include "console.h"
#include "results.h"

inline constexpr const char* kListFile = "lista_do_przeliczenia.txt";

// The console lines of one alloy: the line as read, its three descriptive words, the rewritten
// formula and an empty line.
void append_transcript(std::string& out, std::string_view line, const LineFields& fields,
                       std::string_view normalised);

// Runs the pass over kListFile in the working directory into wyniki. A missing list gives no
// rows (and a warning on stderr).
void wczytuje_liste_do_przeliczenia(Echo& echo);

// One pass per line of the list, until a read meets its end: a final line break, and an empty
// file, give one more pass with an empty line. Each alloy's row goes to the store.
void process_alloy_list(std::istream& lista, std::string_view file_name, Echo& echo,
                        ResultsStore& store);
