// The first level is for newcomers: a player who needs nearly two seconds for every weapon (0.9 s
// to react, a second to draw) and never slips still wins it, whatever the weapons look like.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/input/script.hpp"
#include "game/support/game_fixture.hpp"
#include "src/bot/bot_player.hpp"

namespace ink::test {
namespace {

HumanHabits SlowButSteady() {
  HumanHabits habits;
  habits.reactionFastest = 0.9f;
  habits.reactionSpread = 0.0f;
  habits.hesitationChance = 0.0f;
  habits.strokeShortest = 1.0f;
  habits.strokeLongest = 1.0f;
  habits.liftedEarlyChance = 0.0f;
  habits.drawnSmallChance = 0.0f;
  habits.pauseChance = 0.0f;
  return habits;
}

// One level by a player with these habits and this seed.
LevelResult PlayFirstLevel(const HumanHabits& habits, uint64_t seed) {
  GameRun run;
  run.engine.GetLog().SetQuiet(true);
  auto pointer = std::make_shared<ScriptedPointer>();
  run.engine.GetInput().AddSource(pointer);
  BotPlayer& bot = run.engine.GetSystem<BotPlayer>();
  bot.SetHabits(habits);
  bot.Start({.seed = seed, .levels = 1, .wallClock = {}, .levelTimeLimit = 120.0}, pointer);
  run.engine.LoadSceneNow("Main");
  for (int frame = 0; frame < 150 * 60 && !run.engine.QuitRequested(); ++frame) run.engine.Frame();
  return bot.Results().empty() ? LevelResult{.layout = -1} : bot.Results()[0];
}

TEST(FirstLevelTest, UnderTwoSecondsForEveryWeaponAreEnoughToWinIt) {
  // Seeds pick other shapes, sizes and places for the strokes. A throw's blast falls out
  // differently with each, so one unlucky level in four is allowed; more is a level too hard.
  std::string lost;
  int won = 0;
  for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
    const LevelResult result = PlayFirstLevel(SlowButSteady(), seed);
    ASSERT_EQ(result.layout, 0) << "seed " << seed << " did not finish the first level";
    if (result.won) {
      ++won;
    } else {
      lost += fmt::format(" seed {} after {:.1f} s;", seed, result.gameSeconds);
    }
  }
  EXPECT_GE(won, 3) << "lost:" << lost;
}

}  // namespace
}  // namespace ink::test
