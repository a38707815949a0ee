// Tests of the batch command line: good uses give their options, wrong uses exit status 2.
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exit_status.h"

namespace hea {
namespace {

struct Parsed {
  std::optional<BatchOptions> options;
  int status;
};

Parsed parse(std::vector<std::string> words) {
  words.insert(words.begin(), "hea-params");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  int status = -1;
  auto options = parse_options(static_cast<int>(argv.size()), argv.data(), status);
  return {options, status};
}

TEST(Options, GoodUses) {
  const Parsed all = parse({"-o", "out.csv", "--format", "csv", "-e", "el.txt", "-m", "h.txt",
                            "-j", "3", "--echo", "--strict", "list.txt"});
  ASSERT_TRUE(all.options);
  EXPECT_EQ(all.options->output, "out.csv");
  EXPECT_EQ(all.options->format, OutputFormat::csv);
  EXPECT_EQ(all.options->elements, "el.txt");
  EXPECT_EQ(all.options->enthalpy, "h.txt");
  EXPECT_EQ(all.options->jobs, 3u);
  EXPECT_TRUE(all.options->echo);
  EXPECT_TRUE(all.options->strict);
  EXPECT_EQ(all.options->list, "list.txt");

  const Parsed defaults = parse({"--jobs=2"});
  ASSERT_TRUE(defaults.options);
  EXPECT_EQ(defaults.options->list, "-");
  EXPECT_EQ(defaults.options->output, "-");
  EXPECT_EQ(defaults.options->format, OutputFormat::tsv);
  EXPECT_TRUE(defaults.options->elements.empty());
  EXPECT_FALSE(defaults.options->strict);

  const Parsed stdin_list = parse({"--format=jsonl", "-"});
  ASSERT_TRUE(stdin_list.options);
  EXPECT_EQ(stdin_list.options->list, "-");
  EXPECT_EQ(stdin_list.options->format, OutputFormat::jsonl);
  EXPECT_GE(parse({"-"}).options->jobs, 1u);  // all cores by default
}

TEST(Options, EndsAfterHelpAndVersion) {
  for (const char* word : {"-h", "--help", "--version"}) {
    SCOPED_TRACE(word);
    const Parsed p = parse({word});
    EXPECT_FALSE(p.options);
    EXPECT_EQ(p.status, 0);
  }
}

TEST(Options, WrongUsesExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},        {"--format", "xml"}, {"--format", "1"}, {"-j", "0"},
      {"-j", "many"},     {"-j"},              {"-o"},            {"a.txt", "b.txt"},
      {"--strict=maybe"}, {"--names", "polish"},
  };
  for (const auto& words : cases) {
    SCOPED_TRACE(words.front());
    const Parsed p = parse(words);
    EXPECT_FALSE(p.options);
    EXPECT_EQ(p.status, kExitUsage);
  }
}

// The grid subcommand: its own options kept as given, the output options shared with the batch
// mode read on either side of its name, and the list's options refused with it.
TEST(Options, GridSubcommand) {
  const Parsed p = parse({"-j", "2", "grid", "--step", "0.1", "Co", "Al=0-0.2", "--where",
                          "VEC>8", "Ni=0.25", "--where=-1<ENTALPIA", "--top", "5", "--by",
                          "OMEGA", "--ascending", "--shard", "2/4", "--format", "csv", "-o",
                          "out.csv"});
  ASSERT_TRUE(p.options);
  ASSERT_TRUE(p.options->grid);
  const GridOptions& g = *p.options->grid;
  EXPECT_EQ(g.elements, (std::vector<std::string>{"Co", "Al=0-0.2", "Ni=0.25"}));
  EXPECT_EQ(g.step, "0.1");
  EXPECT_EQ(g.where, (std::vector<std::string>{"VEC>8", "-1<ENTALPIA"}));
  EXPECT_EQ(g.top, "5");
  EXPECT_EQ(g.by, "OMEGA");
  EXPECT_TRUE(g.ascending);
  EXPECT_FALSE(g.count);
  EXPECT_EQ(g.shard, "2/4");
  EXPECT_EQ(p.options->jobs, 2u);
  EXPECT_EQ(p.options->format, OutputFormat::csv);
  EXPECT_EQ(p.options->output, "out.csv");

  EXPECT_FALSE(parse({"./grid"}).options->grid);  // a list named grid
  EXPECT_EQ(parse({"grid"}).options->grid->elements.size(), 0u);  // refused when it runs
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--echo", "grid", "Fe"}, {"list.txt", "grid", "Fe"},
        {"grid", "--strict", "Fe"}, {"grid", "--format", "xml", "Fe"}, {"grid", "--step"}}) {
    SCOPED_TRACE(words.front() + " " + words[1]);
    const Parsed wrong = parse(words);
    EXPECT_FALSE(wrong.options);
    EXPECT_EQ(wrong.status, kExitUsage);
  }
}

// The default -j: all usable cores but one, every core on a machine of one or two.
TEST(Options, DefaultJobs) {
  const struct {
    unsigned cores, jobs;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {16, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cores);
    EXPECT_EQ(default_jobs(c.cores), c.jobs);
  }
}

}  // namespace
}  // namespace hea
