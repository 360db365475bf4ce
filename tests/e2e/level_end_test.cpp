// Whole levels played headless by scripted fingers: a player who draws a weapon every two
// seconds clears the three waves of the first layout and wins, and the win is saved (the run
// stops before the script's next tap would press the end screen's button); a player
// who never draws is caught by the first wave and loses, and nothing is saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_inkforge.hpp"

namespace ink::e2e {
namespace {

std::string Script(const std::string& name) {
  return std::string(INKFORGE_SOURCE_DIR) + "/tests/e2e/" + name;
}

std::string PlayLevel0(const test::TempFolder& data, const std::string& script, int frames) {
  return "--headless --test-level 0 --seed 1 --frames " + std::to_string(frames) + " --data-dir " +
         data.Path().string() + " --input " + Script(script);
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(LevelEnd, APlayerWhoKeepsDrawingClearsEveryWaveAndWins) {
  const test::TempFolder data;
  const RunResult r = RunInkforge(PlayLevel0(data, "level_won_drawing.jsonl", 2700));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(CountOf(r.err, "[info] OnWaveActivated \n"), 3) << r.err;
  EXPECT_EQ(CountOf(r.err, "[info] OnWaveComplete \n"), 3) << r.err;
  EXPECT_EQ(r.err.find("[info] Enemy flying"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
  const auto analytics = test::ReadLines(data.Path() / "analytics.jsonl");
  ASSERT_EQ(analytics.size(), 2u) << r.err;
  EXPECT_EQ(analytics[1], R"({"status":"complete","progression":["0.1.0","00000"],"score":100})");
  EXPECT_EQ(test::ReadText(data.Path() / "inkforge.dat").rfind(R"({"level":1,)", 0), 0u);
}

TEST(LevelEnd, APlayerWhoNeverDrawsIsCaughtAndLoses) {
  const test::TempFolder data;
  const RunResult r = RunInkforge(PlayLevel0(data, "level_lost_never_drawing.jsonl", 1200));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("[info] OnWaveActivated \n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[info] Enemy flying\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
  const auto analytics = test::ReadLines(data.Path() / "analytics.jsonl");
  ASSERT_EQ(analytics.size(), 2u) << r.err;
  EXPECT_EQ(analytics[0], R"({"status":"start","progression":["0.1.0","00000"]})");
  EXPECT_EQ(analytics[1], R"({"status":"fail","progression":["0.1.0","00000"],"score":0})");
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "inkforge.dat"));
}

}  // namespace
}  // namespace ink::e2e
