// The UTF-8 byte-order mark that spreadsheets put at the start of text files.
#pragma once

#include <istream>

namespace hea {

// Skips a UTF-8 byte-order mark at the start of a stream; anything else is left unread.
void skip_byte_order_mark(std::istream& in);

}  // namespace hea
