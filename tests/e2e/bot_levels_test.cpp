// The bot plays the two real levels in a row, in the sanitizer build: it wins both with a fixed
// seed, the progression is reported and saved level by level, coins are counted, and the run
// ends with exit 0 and no sanitizer report.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "run_inkforge.hpp"

namespace ink::e2e {
namespace {

std::vector<nlohmann::json> JsonLines(const std::string& file) {
  std::vector<nlohmann::json> lines;
  for (const std::string& line : test::ReadLines(file))
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// A seed with which the bot wins both levels in a row. The bot plays like a person and loses a
// level now and then (tools/win-rate.sh counts how often), so the seed is one that was seen to win.
constexpr int kWinningSeed = 1;

TEST(BotLevelsTest, TheBotWinsLevel0ThenLevel1) {
  const test::TempFolder dir;
  const std::string data = dir / "data";
  const RunResult r =
      RunInkforge(fmt::format("--headless --bot --levels 2 --seed {} --data-dir {} --summary {}",
                              kWinningSeed, data, dir / "summary.jsonl"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;

  const auto levels = JsonLines(dir / "summary.jsonl");
  ASSERT_EQ(levels.size(), 2u);
  int coins = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].dump());
    EXPECT_EQ(levels[i]["layout"], static_cast<int>(i));
    EXPECT_EQ(levels[i]["result"], "won");
    EXPECT_GT(levels[i]["kills"].get<int>(), 0);
    EXPECT_GT(levels[i]["points"].get<int>(), 0);
    EXPECT_GT(levels[i]["gameSeconds"].get<double>(), 10.0);
    coins += levels[i]["coins"].get<int>();
  }
  // Each win is reported and saved before the next level starts.
  std::vector<std::string> completed;
  for (const auto& event : JsonLines(data + "/analytics.jsonl"))
    if (event["status"] == "complete") completed.push_back(event["progression"][1]);
  EXPECT_EQ(completed, (std::vector<std::string>{"00000", "00001"}));
  const auto save = nlohmann::json::parse(test::ReadText(data + "/inkforge.dat"));
  EXPECT_EQ(save["level"], 2);
  EXPECT_EQ(std::lround(save["coins"].get<double>()), coins);
  // One summary line per level in the log too.
  EXPECT_NE(r.err.find("bot: level 1 (layout 0) won"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bot: level 2 (layout 1) won"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ink::e2e
