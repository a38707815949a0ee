// Symbols of an element table close to one it does not know, for the message that refuses it.
#pragma once

#include <string_view>
#include <vector>

#include "hea/element_table.h"

namespace hea {

// The searched records' symbols that the text may have meant, in table order: the one that
// differs from it in letter case only ("fe", "FE": Fe); else those one typing slip away, ignoring
// case (a letter changed, added or left out, or two neighbours swapped: "Nii", "Ir" for "In"), when
// there are at most kMostSuggestions of them. Nothing when the text is a symbol of the table or
// nothing is that close.
inline constexpr std::size_t kMostSuggestions = 3;
std::vector<std::string_view> close_symbols(const ElementTable& table, std::string_view text);

}  // namespace hea
