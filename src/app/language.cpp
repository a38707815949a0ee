// The user's language for the program's messages.
#include "language.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <system_error>

#include "io/translation.h"

namespace hea {
namespace {

namespace fs = std::filesystem;

// The folder of the catalogues: the first of the candidates that holds the Polish one.
std::string catalogue_folder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path here = program.parent_path();
  for (const fs::path& folder : {here / "locale", here.parent_path() / "share" / "locale"}) {
    if (fs::exists(folder / "pl" / "LC_MESSAGES" / (std::string(kTextDomain) + ".mo"), error))
      return folder.string();
  }
  return {};
}

}  // namespace

void use_the_users_language() {
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");  // the character set the translations are shown in
  const std::string folder = catalogue_folder();
  if (!folder.empty()) bindtextdomain(kTextDomain, folder.c_str());
  bind_textdomain_codeset(kTextDomain, "UTF-8");
}

}  // namespace hea
