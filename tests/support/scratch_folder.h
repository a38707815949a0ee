// A scratch folder for end-to-end runs of the built program, and the run of a shell command in it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace scratch {

namespace fs = std::filesystem;

// Under AddressSanitizer the program reserves terabytes of address space, so no test can limit
// its virtual memory (ulimit -v).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The program's exit status (or 128 + the signal that ended it) and what it printed.
struct Outcome {
  int status;
  std::string out, err;
};

// A new empty folder named after the running test, removed at the end.
class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / (std::string("hea-") + info->test_suite_name() + "-" +
                                       info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs a bash command in the folder; its stdout and stderr are captured. Messages are English
  // whatever the locale of the test run, unless the command chooses a language itself.
  Outcome shell(const std::string& command) {
    write_file(dir / "command.sh", "export LC_ALL=C LANGUAGE=\n" + command + "\n");
    const std::string line = "cd '" + dir.string() +
                             "' && bash command.sh >stdout.txt 2>stderr.txt </dev/null";
    const int status = std::system(line.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return {code, read_file(dir / "stdout.txt"), read_file(dir / "stderr.txt")};
  }

  // Runs a bash command in the folder while its subfolder "ro" is read-only even to root: bound
  // read-only onto itself in a mount namespace of the command's own (as root, or through a user
  // namespace), or for another user without its write permission. "ro" is as before afterwards.
  // Status 77 when no such folder can be made here.
  Outcome shell_with_read_only_folder(const std::string& command) {
    write_file(dir / "inner.sh", "export LC_ALL=C LANGUAGE=\n" + command + "\n");
    return shell(
        "bind='mount --bind ro ro && mount -o remount,bind,ro ro &&\n"
        "  ! touch ro/.probe 2>/dev/null'\n"
        "for how in -m -rm; do\n"
        "  if unshare $how sh -c \"$bind\" 2>/dev/null; then\n"
        "    exec unshare $how sh -c \"$bind && exec bash inner.sh\"\n"
        "  fi\n"
        "done\n"
        "[ \"$(id -u)\" = 0 ] && exit 77\n"
        "chmod a-w ro; bash inner.sh; status=$?; chmod u+w ro; exit $status");
  }

  // The program, quoted for the shell.
  static std::string program() { return "'" HEA_PARAMS_BINARY "'"; }

  fs::path dir;
};

}  // namespace scratch
