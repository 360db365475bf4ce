// The bot plays the real Main scene through the pointer only: it taps the menu, draws while a
// wave is up, and presses the end screen's button until it has played its levels. It plays as a
// person does: a pause before each stroke, strokes that take a while, and slips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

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

  explicit BotRun(int levels, const HumanHabits& habits = {}) {
    engine.GetLog().SetQuiet(true);
    auto pointer = std::make_shared<ScriptedPointer>();
    engine.GetInput().AddSource(pointer);
    engine.GetInput().SetSink(log);
    bot = &engine.GetSystem<BotPlayer>();
    bot->SetHabits(habits);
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

// Seconds of game time at each raising of `event`.
template <class Event>
std::shared_ptr<std::vector<double>> Times(GameRun& run, Event& event) {
  auto times = std::make_shared<std::vector<double>>();
  event.AddListener([times, &run] { times->push_back(run.engine.Time().time); });
  return times;
}

TEST(BotPlayerTest, WaitsBeforeEachStrokeAndDrawsAtAFingersPace) {
  BotRun run(1);
  ASSERT_TRUE(run.RunUntil(Started));
  PlayerControl* player = GameManager::PlayerControl();
  WeaponBuilder* builder = player->weaponBuilder.Get();
  ASSERT_NE(builder, nullptr);
  const auto thrown = Times(run, player->onWeaponThrownEvent);
  const auto started = Times(run, builder->onStartDrawing);
  const auto made = Times(run, builder->onStopDrawing);
  ASSERT_TRUE(run.RunUntil([&] { return thrown->size() >= 4; }, 60 * 60));

  // After each throw the hand is empty; the next stroke comes only after a reaction time, and
  // not always the same one.
  const HumanHabits habits;
  std::set<long long> reactions;
  for (size_t i = 0; i + 1 < thrown->size(); ++i) {
    const auto next = std::upper_bound(started->begin(), started->end(), (*thrown)[i]);
    ASSERT_NE(next, started->end());
    const double reaction = *next - (*thrown)[i];
    EXPECT_GE(reaction, habits.reactionFastest) << "throw " << i;
    reactions.insert(std::lround(reaction * 60.0));
  }
  EXPECT_GT(reactions.size(), 1u) << "the same reaction every time";
  // A stroke that became a weapon took at least a finger's quickest stroke.
  for (const double end : *made) {
    const auto begin = std::upper_bound(started->begin(), started->end(), end) - 1;
    EXPECT_GE(end - *begin, habits.strokeShortest - 0.05) << "stroke ending at " << end;
  }
}

TEST(BotPlayerTest, AStrokeTheGameDropsIsDrawnAgain) {
  HumanHabits slipping;
  slipping.liftedEarlyChance = 1.0f;  // every stroke too short for a weapon
  BotRun run(1, slipping);
  ASSERT_TRUE(run.RunUntil(Started));
  WeaponBuilder* builder = GameManager::PlayerControl()->weaponBuilder.Get();
  const auto started = Times(run, builder->onStartDrawing);
  const auto made = Times(run, builder->onStopDrawing);
  ASSERT_TRUE(run.RunUntil([&] { return started->size() >= 3; }, 20 * 60));
  EXPECT_TRUE(made->empty()) << "a stroke under 15 % of the ink made a weapon";
}

}  // namespace
}  // namespace ink::test
