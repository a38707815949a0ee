// The user's language for the program's messages: the locale and the gettext catalogue.
#pragma once

namespace hea {

// Takes LC_MESSAGES and LC_CTYPE from the environment (not LC_NUMERIC: numbers are read and
// written the same in every locale) and binds the program's catalogue, found beside the
// program: in the build tree (locale/ next to it) or where it is installed (../share/locale).
void use_the_users_language();

}  // namespace hea
