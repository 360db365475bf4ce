// The bot plays the real Main scene through the pointer only: it taps the menu, draws while a
// wave is up, and presses the end screen's button until it has played its levels.

#include <gtest/gtest.h>

#include "engine/input/script.hpp"
#include "game/support/game_fixture.hpp"
#include "src/bot/bot_player.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/player_control.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace ink::test {
namespace {

// Every event the input sampled: what the bot did, as a recording would hold it.
struct EventLog final : PointerSink {
  std::vector<std::pair<long long, PointerEvent>> events;
  void Record(long long frame, const PointerEvent& event) override {
    events.emplace_back(frame, event);
  }
  int Count(PointerEvent::Type type) const {
    int n = 0;
    for (const auto& e : events) n += e.second.type == type ? 1 : 0;
    return n;
  }
};

struct BotRun : GameRun {
  std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
  BotPlayer* bot = nullptr;

  explicit BotRun(int levels) {
    engine.GetLog().SetQuiet(true);
    auto pointer = std::make_shared<ScriptedPointer>();
    engine.GetInput().AddSource(pointer);
    engine.GetInput().SetSink(log);
    bot = &engine.GetSystem<BotPlayer>();
    bot->Start({.seed = 5, .levels = levels, .wallClock = {}, .levelTimeLimit = 600.0}, pointer);
    engine.LoadSceneNow("Main");
  }
  // Runs frames until `done` holds, at most `limit` of them.
  template <class Done>
  bool RunUntil(Done done, int limit = 600) {
    for (int i = 0; i < limit && !engine.QuitRequested(); ++i) {
      if (done()) return true;
      engine.Frame();
    }
    return done();
  }
};

bool Started() {
  return GameManager::status() == GameManager::Status::STARTED;
}

TEST(BotPlayerTest, TapsTheMenuAndTheEndScreenUntilItsLevelsArePlayed) {
  BotRun run(2);
  ASSERT_TRUE(run.RunUntil(Started));
  EXPECT_EQ(run.log->Count(PointerEvent::Type::Press), 1);

  // The level is won (as the flag would end it): the bot presses NEXT and the scene reloads.
  const GameManager* first = GameManager::Instance.Get();
  GameManager::GameOver(true);
  ASSERT_TRUE(run.RunUntil([&] { return GameManager::Instance.Get() != first; }));
  ASSERT_EQ(run.bot->Results().size(), 1u);
  EXPECT_TRUE(run.bot->Results()[0].won);
  EXPECT_EQ(run.bot->Results()[0].layout, 0);
  EXPECT_EQ(run.log->Count(PointerEvent::Type::Press), 2);

  // The second attempt plays the next layout; once it is lost the run ends without a retry.
  ASSERT_TRUE(run.RunUntil(Started));
  const GameManager* second = GameManager::Instance.Get();
  GameManager::GameOver(false);
  ASSERT_TRUE(run.RunUntil([&] { return run.engine.QuitRequested(); }));
  EXPECT_EQ(run.engine.ExitCode(), 0);
  EXPECT_EQ(GameManager::Instance.Get(), second);
  ASSERT_EQ(run.bot->Results().size(), 2u);
  EXPECT_FALSE(run.bot->Results()[1].won);
  EXPECT_EQ(run.bot->Results()[1].layout, 1);
  EXPECT_EQ(run.log->Count(PointerEvent::Type::Press), 3);
  EXPECT_EQ(run.log->Count(PointerEvent::Type::Release), 3);
}

TEST(BotPlayerTest, DrawsOnlyWithAnEmptyHandAndItsWeaponsAreThrown) {
  BotRun run(1);
  ASSERT_TRUE(run.RunUntil(Started));
  PlayerControl* player = GameManager::PlayerControl();
  WeaponBuilder* builder = player->weaponBuilder.Get();
  ASSERT_NE(builder, nullptr);
  ASSERT_NE(player->weaponHolder.Get(), nullptr);
  int strokes = 0, weapons = 0, withWeaponInHand = 0;
  builder->onStartDrawing.AddListener([&] {
    ++strokes;
    if (!player->weaponHolder->Children().empty()) ++withWeaponInHand;
  });
  builder->onStopDrawing.AddListener([&] { ++weapons; });
  // The first wave is in sight from the start: the bot arms the character and it throws.
  ASSERT_TRUE(run.RunUntil([&] { return player->hitId() >= 2; }, 20 * 60));
  EXPECT_GE(weapons, 2);
  EXPECT_GE(strokes, weapons);
  EXPECT_EQ(withWeaponInHand, 0);
}

}  // namespace
}  // namespace ink::test
