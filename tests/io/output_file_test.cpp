// Tests of the results file on real files, links and modes in a scratch folder: what is replaced,
// what is created, what stays, and what is refused.
#include "io/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "scratch_folder.h"

namespace hea {
namespace {

using scratch::read_file;
using scratch::write_file;
namespace fs = scratch::fs;

constexpr std::string_view kTable = "FORMULA\tVEC\nFeNi\t9.000000\n";

class OutputFileTest : public scratch::Folder {
 protected:
  // Writes the table to path through OutputFile; its error when it fails.
  OutputFile::Error replace(const std::string& path, std::vector<std::string> inputs = {}) {
    OutputFile out;
    if (!out.open(path, inputs) || !out.write(kTable) || !out.finish()) return out.error();
    return OutputFile::Error::none;
  }

  // Files whose names show a temporary file left behind, anywhere in the folder.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.path().filename().string().find(".tmp-") != std::string::npos)
        found.push_back(entry.path().string());
    return found;
  }

  static mode_t mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }
};

TEST_F(OutputFileTest, LinksStayAndTheFileAtTheirEndIsWritten) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
    std::string path, written;
  } cases[] = {
      {"a new file", {}, "new.tsv", "new.tsv"},
      {"an earlier file", {}, "earlier.tsv", "earlier.tsv"},
      {"a link to a file", {{"link.tsv", "earlier.tsv"}}, "link.tsv", "earlier.tsv"},
      {"a dangling link: its file is created", {{"link.tsv", "missing.tsv"}}, "link.tsv",
       "missing.tsv"},
      {"a chain of links", {{"a.tsv", "b.tsv"}, {"b.tsv", "earlier.tsv"}}, "a.tsv",
       "earlier.tsv"},
      {"a chain ending in a dangling link", {{"a.tsv", "sub/b.tsv"}, {"sub/b.tsv", "new.tsv"}},
       "a.tsv", "sub/new.tsv"},
      {"a relative link read from its own folder", {{"sub/link.tsv", "../earlier.tsv"}},
       "sub/link.tsv", "earlier.tsv"},
      {"an absolute link", {{"link.tsv", "@/sub/new.tsv"}}, "link.tsv", "sub/new.tsv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    write_file(dir / "earlier.tsv", "earlier\n");
    for (const auto& [link, to] : c.links)
      fs::create_symlink(to.starts_with('@') ? dir.string() + to.substr(1) : to, dir / link);
    EXPECT_EQ(replace(dir / c.path), OutputFile::Error::none);
    EXPECT_EQ(read_file(dir / c.written), kTable);
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsModeAndOwner) {
  for (const mode_t mode : {0640, 0600, 0755, 0444, 0604, 02750}) {
    SCOPED_TRACE(mode);
    const fs::path file = dir / "results.tsv";
    write_file(file, "earlier\n");
    const bool root = ::geteuid() == 0;
    if (root) {
      ASSERT_EQ(::chown(file.c_str(), 1234, 5678), 0);
    }
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);  // after chown, which clears set-group-ID
    EXPECT_EQ(replace(file), OutputFile::Error::none);
    EXPECT_EQ(read_file(file), kTable);
    EXPECT_EQ(mode_of(file), mode);
    struct stat info {};
    ::stat(file.c_str(), &info);
    EXPECT_EQ(info.st_uid, root ? 1234u : ::geteuid());  // a user cannot give a file away
    EXPECT_EQ(info.st_gid, root ? 5678u : info.st_gid);
  }
}

TEST_F(OutputFileTest, NewFileGetsTheModeOfAPlainCreate) {
  const mode_t before = ::umask(027);
  const OutputFile::Error error = replace(dir / "new.tsv");
  ::umask(before);
  EXPECT_EQ(error, OutputFile::Error::none);
  EXPECT_EQ(mode_of(dir / "new.tsv"), 0640u);  // 0666 less the umask, not mkstemp's 0600
}

TEST_F(OutputFileTest, RefusesAnInputAndWhatCannotBeReplaced) {
  const struct {
    const char* name;
    std::string path;
    std::vector<std::string> inputs;
    OutputFile::Error error;
    std::size_t same_input;
  } cases[] = {
      {"the list itself", "list.txt", {"list.txt", "", ""}, OutputFile::Error::same_as_input, 0},
      {"another name of the folder", "./sub/../list.txt", {"list.txt"},
       OutputFile::Error::same_as_input, 0},
      {"a link to the element file", "link.txt", {"list.txt", "elements.txt"},
       OutputFile::Error::same_as_input, 1},
      {"the element file through a link", "elements.txt", {"list.txt", "link.txt"},
       OutputFile::Error::same_as_input, 1},
      {"a hard link of the list", "hard.txt", {"list.txt"}, OutputFile::Error::same_as_input, 0},
      {"a file that no input is", "other.txt", {"list.txt", "elements.txt", "missing.txt"},
       OutputFile::Error::none, 0},
      {"a FIFO that is also the list", "fifo", {"fifo"}, OutputFile::Error::same_as_input, 0},
      {"a device that is also an input", "/dev/null", {"/dev/null"}, OutputFile::Error::none, 0},
      {"a folder", "sub", {}, OutputFile::Error::is_directory, 0},
      {"a link to a folder", "folder-link", {}, OutputFile::Error::is_directory, 0},
      {"a loop of links", "loop-a", {}, OutputFile::Error::open_failed, 0},
      {"a path under a file", "list.txt/out.tsv", {}, OutputFile::Error::create_failed, 0},
      {"a missing folder", "missing/out.tsv", {}, OutputFile::Error::create_failed, 0},
  };
  fs::create_directory(dir / "sub");
  write_file(dir / "list.txt", "FeNi\n");
  write_file(dir / "elements.txt", "Fe 26\n");
  write_file(dir / "other.txt", "other\n");
  fs::create_symlink("elements.txt", dir / "link.txt");
  fs::create_hard_link(dir / "list.txt", dir / "hard.txt");
  fs::create_symlink("sub", dir / "folder-link");
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const auto in_folder = [&](const std::string& path) {
    return path.empty() || path.starts_with('/') ? path : (dir / path).string();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> inputs;
    for (const std::string& input : c.inputs) inputs.push_back(in_folder(input));
    EXPECT_EQ(replace(in_folder(c.path), inputs), c.error);
    OutputFile out;
    out.open(in_folder(c.path), inputs);
    EXPECT_EQ(out.error() == OutputFile::Error::same_as_input ? out.same_input() : 0u,
              c.same_input);
    EXPECT_EQ(read_file(dir / "list.txt"), "FeNi\n");
    EXPECT_EQ(read_file(dir / "elements.txt"), "Fe 26\n");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
  EXPECT_EQ(read_file(dir / "other.txt"), kTable);
}

TEST_F(OutputFileTest, AbandonedFileLeavesTheEarlierOne) {
  write_file(dir / "results.tsv", "earlier\n");
  {
    OutputFile out;
    ASSERT_TRUE(out.open(dir / "results.tsv"));
    ASSERT_TRUE(out.write("half a table"));
    EXPECT_TRUE(fs::exists(out.temporary()));
  }  // never finished
  EXPECT_EQ(read_file(dir / "results.tsv"), "earlier\n");
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// A name the file system takes, whose temporary file would be too long with ".tmp-XXXXXX".
TEST_F(OutputFileTest, LongestNameHasRoomForItsTemporaryFile) {
  const fs::path file = dir / std::string(255, 'r');
  write_file(file, "earlier\n");
  EXPECT_EQ(replace(file), OutputFile::Error::none);
  EXPECT_EQ(read_file(file), kTable);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

}  // namespace
}  // namespace hea
