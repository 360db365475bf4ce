// inkforge --check-content lists every problem of a content folder at once, each naming its
// file (and object and field), and fails only when there is one.

#include <gtest/gtest.h>

#include <regex>

#include "run_inkforge.hpp"

namespace ink::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(INKFORGE_SOURCE_DIR) / "content";

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = test::ReadText(file);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << file << " has no " << from;
  text.replace(at, from.size(), to);
  test::WriteText(file, text);
}

TEST(CheckContentTest, TheGamesContentHasNoProblems) {
  const RunResult r = RunInkforge("--check-content --content " + kContent.string());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST(CheckContentTest, EveryProblemIsListedWithItsFile) {
  const test::TempFolder dir;
  const fs::path content = dir.Path() / "content";
  fs::copy(kContent, content, fs::copy_options::recursive);
  // Several problems in one file, and problems in files of every kind.
  Replace(content / "Scenes/Main.json", "\"shootingRadius\": 10", "\"shootingRadius\": \"far\"");
  Replace(content / "Scenes/Main.json", "\"capacity\": 10", "\"capacity\": 10, \"bogus\": 1");
  Replace(content / "Levels/Level1.json", "\"type\": \"Level\"", "\"type\": \"Levle\"");
  test::WriteText(content / "Templates/Broken.json",
                  R"({"name": "Broken", "colour": 1, "components": [{"type": "Nope"}]})");
  test::WriteText(content / "Animators/Broken.json", "{ not json");
  const RunResult r = RunInkforge("--check-content --content " + content.string());
  EXPECT_EQ(r.exitCode, 1);
  const std::string expected[] = {
      "Main.json: object \"Player\", component PlayerControl, field \"shootingRadius\"",
      "Main.json: object \"Hit Effects\", component ParticleObjectPool: unknown field \"bogus\"",
      "Level1.json: object \"Level1\": unknown component type \"Levle\"",
      "Level1.json: its root object has no Level component",
      "Broken.json: object \"Broken\": unknown key \"colour\"",
      "Broken.json: object \"Broken\": unknown component type \"Nope\"",
      "Animators/Broken.json",
  };
  for (const std::string& line : expected)
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
  // One line per problem and a closing count.
  EXPECT_EQ(CountLines(r.err), static_cast<int>(std::size(expected)) + 1) << r.err;
}

}  // namespace
}  // namespace ink::e2e
