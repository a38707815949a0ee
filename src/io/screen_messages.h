// The texts the user reads about a screen: what planning refused and what it warns of, as one
// line each (or none), for every front end of the screen (the program, the Python module).
#pragma once

#include <string>
#include <vector>

#include "hea/reference_data.h"
#include "hea/screen.h"

namespace hea {

// The line of a refusal ("--step '0.3': 1/0.3 is not a whole number: the step must divide 1").
std::string screen_refusal_text(const ScreenIssue& issue, const Screen& screen,
                                const ReferenceData& data);

// The lines of a warning, in order: for elements without data the list path's notes about them
// (one or more), otherwise one line.
std::vector<std::string> screen_warning_texts(const ScreenIssue& issue, const Screen& screen,
                                              const ReferenceData& data);

}  // namespace hea
