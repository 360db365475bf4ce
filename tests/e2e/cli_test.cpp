/*
 * Runs the program with good and bad command lines, then checks the README against its help text
 * and the folders on disk. Failing runs share one contract: a non-zero exit code and a single line
 * on stderr that names what to correct. The README tests first assert that their section was
 * found, because a missing heading yields an empty string.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "run_inkforge.hpp"

namespace ink::e2e {
namespace {

TEST(CommandLineTest, VersionBadOptionsAndMissingContent) {
  const RunResult version = RunInkforge("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("inkforge ", 0), 0u) << version.out;
  EXPECT_EQ(CountLines(version.out), 1);

  const test::TempFolder dir;
  std::filesystem::create_directories(dir.Path() / "folder");
  const std::string folder = dir / "folder";
  struct Case {
    std::string args;
    int exitCode;
    std::string mentions;
  };
  // Exit code 2 stands for a misused command line, 1 for a path that cannot be used. An option
  // that lacks its companion must name the companion: "--headless --levels 2" has to mention
  // --bot.
  const Case cases[] = {
      {"--no-such-option", 2, "--no-such-option"},
      {"--headless --frames many", 2, "--frames"},
      {"--headless --frames 5 --seconds 1", 2, "--seconds"},
      {"--headless --test-level -4", 2, "--test-level"},
      {"--headless --test-level abc", 2, "--test-level"},
      {"--headless --levels 2", 2, "--bot"},
      {"--headless --summary x.jsonl", 2, "--bot"},
      {"--headless --bot --levels 0", 2, "--levels"},
      {"--headless --picture-every 1", 2, "--pictures"},
      {"--headless --content /nonexistent/inkforge-content", 1, "/nonexistent/inkforge-content"},
      {"--headless --input /nonexistent/script.jsonl", 1, "/nonexistent/script.jsonl"},
      // A folder reads as an empty stream: it must not pass for a script without events.
      {"--headless --input " + folder, 1, folder},
      {"--headless --record " + folder, 1, folder},
      {"--headless --record /nonexistent/record.jsonl", 1, "/nonexistent/record.jsonl"},
      {"--headless --trace " + folder, 1, folder},
  };
  for (const Case& c : cases) {
    const std::string args = c.args + " --frames 2 --data-dir " + (dir / "data");
    // Usage cases run exactly as written, since an added --frames would change what is tested, as
    // in "--frames many". Path cases get two frames and a temporary data folder, so a wrongly
    // accepted path still ends quickly.
    const RunResult r = RunInkforge(c.exitCode == 2 ? c.args : args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << ": " << r.err;
    EXPECT_EQ(CountLines(r.err), 1) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
  }
}

// Holds only where the tests run without a display; with one, the program could open its window
// and succeed.
TEST(CommandLineTest, NoDisplayWithoutHeadlessSaysHowToRunHeadless) {
  const RunResult r = RunInkforge("--frames 1");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(CountLines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

std::set<std::string> OptionNames(const std::string& text) {
  static const std::regex option("--[a-z][a-z-]*");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it)
    names.insert(it->str());
  return names;
}

// The part of the README from `heading` to the next heading.
std::string ReadmeSection(const std::string& heading) {
  const std::string readme =
      test::ReadText(std::filesystem::path(INKFORGE_SOURCE_DIR) / "README.md");
  const size_t begin = readme.find("\n## " + heading + "\n");
  if (begin == std::string::npos) return {};
  // Searching from begin + 1 steps past this section's own heading. For the last section find
  // returns npos, and substr then clamps the huge length to the end of the text.
  return readme.substr(begin, readme.find("\n## ", begin + 1) - begin);
}

TEST(CommandLineTest, TheReadmeListsExactlyTheOptionsOfHelp) {
  const RunResult help = RunInkforge("--help");
  ASSERT_EQ(help.exitCode, 0) << help.err;
  std::set<std::string> offered = OptionNames(help.out);
  // The sets must match both ways, so the README section must not list --help itself.
  offered.erase("--help");
  const std::string section = ReadmeSection("The command line");
  ASSERT_FALSE(section.empty());
  EXPECT_EQ(OptionNames(section), offered) << help.out;
}

TEST(CommandLineTest, EveryFolderOfTheReadmeLayoutExists) {
  const std::string section = ReadmeSection("Layout");
  ASSERT_FALSE(section.empty());
  // Folders are written as `name/` at the start of an item, the facilities of engine/ and the
  // subsystems of src/ as lists in parentheses after it.
  static const std::regex item(R"(- `([a-z]+)/`(?:[^\n(]*\(([a-z]+(?:, [a-z]+)*)\))?)");
  int folders = 0;
  for (auto it = std::sregex_iterator(section.begin(), section.end(), item);
       it != std::sregex_iterator(); ++it) {
    const std::filesystem::path top = std::filesystem::path(INKFORGE_SOURCE_DIR) / (*it)[1].str();
    EXPECT_TRUE(std::filesystem::is_directory(top)) << top;
    ++folders;
    // For "- `engine/` (core, geometry)" this is "core, geometry". Without such a list it is
    // empty, and only the top folder is checked.
    const std::string inner = (*it)[2].str();
    static const std::regex word("[a-z]+");
    for (auto w = std::sregex_iterator(inner.begin(), inner.end(), word);
         w != std::sregex_iterator(); ++w)
      EXPECT_TRUE(std::filesystem::is_directory(top / w->str())) << top / w->str();
  }
  // Without this, a changed list style that matches nothing would pass unchecked.
  EXPECT_GT(folders, 0) << section;
}

}  // namespace
}  // namespace ink::e2e
