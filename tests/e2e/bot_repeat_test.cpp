// A run is repeatable: the same seed gives the same bot, byte for byte in its trace, recording
// and pictures, and the bot's recording replayed as a script plays the same game. The seed is one
// with which the bot loses the first level and wins it at the retry, so that a loss, with its
// death routine, failure screen and retry, is shown to repeat as exactly as a win.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <sstream>

#include "run_inkforge.hpp"

namespace ink::e2e {
namespace {

// The trace without the bot's own summary lines, which a replay of its recording has no bot to
// write.
std::string GameLines(const std::string& trace) {
  std::istringstream in(trace);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (line.find("\"bot: ") == std::string::npos) out += line + "\n";
  return out;
}

struct RunOutput {
  std::string trace, picture, record;
};

RunOutput RunGame(const test::TempFolder& dir, const std::string& name, const std::string& args) {
  const std::string trace = dir / (name + ".trace"), picture = dir / (name + ".png"),
                    record = dir / (name + ".jsonl");
  const RunResult r =
      RunInkforge(fmt::format("--headless --data-dir {} --trace {} --screenshot {} --record {} {}",
                              dir / (name + "-data"), trace, picture, record, args));
  EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
  return {test::ReadText(trace), test::ReadText(picture), test::ReadText(record)};
}

constexpr int kSeed = 140;
constexpr int kSeconds = 76;

TEST(BotRepeatTest, TheSameSeedPlaysTheSameLevelAndItsRecordingReplaysIt) {
  const test::TempFolder dir;
  // Two levels in full and the start of a third; the replay runs exactly as long.
  const std::string bot = fmt::format("--bot --levels 3 --seconds {} --seed {}", kSeconds, kSeed);
  const RunOutput first = RunGame(dir, "first", bot);
  const RunOutput second = RunGame(dir, "second", bot);
  ASSERT_FALSE(first.picture.empty());
  ASSERT_NE(first.record.find("\"press\""), std::string::npos) << "the bot pressed nothing";
  ASSERT_NE(first.trace.find("bot: level 1 (layout 0) lost"), std::string::npos)
      << "seed " << kSeed << " no longer loses the first level: pick another";
  ASSERT_NE(first.trace.find("bot: level 2 (layout 0) won"), std::string::npos)
      << "seed " << kSeed << " no longer wins the retry: pick another";
  EXPECT_TRUE(first.trace == second.trace) << "traces differ";
  EXPECT_TRUE(first.picture == second.picture) << "pictures differ";
  EXPECT_EQ(first.record, second.record);

  // The recording as a script with the same seed, twice: the same game as the bot's, and as
  // each other.
  const std::string replay =
      fmt::format("--seconds {} --seed {} --input {}", kSeconds, kSeed, dir / "first.jsonl");
  const RunOutput replayed = RunGame(dir, "replayed", replay);
  const RunOutput again = RunGame(dir, "again", replay);
  EXPECT_TRUE(GameLines(replayed.trace) == GameLines(first.trace)) << "replay differs from bot";
  EXPECT_TRUE(replayed.picture == first.picture) << "replay's picture differs from bot's";
  EXPECT_TRUE(again.trace == replayed.trace) << "two replays differ";
  EXPECT_EQ(replayed.record, first.record);
}

}  // namespace
}  // namespace ink::e2e
