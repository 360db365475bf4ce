// How a level ends, through the character's trigger in the game scene: the goal wins, a leaping
// enemy kills, a walking enemy only ends the drawing; and the kill bookkeeping of real waves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/animator.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "game/enemies/enemy_range.hpp"
#include "game/support/game_fixture.hpp"
#include "src/game/level.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace ink::test {
namespace {

using Status = GameManager::Status;
using Mode = FollowPlayer::Mode;

// The game scene on layout 0, play started.
struct PlayingLevel {
  // The run is declared before the capture, which takes the log of its engine.
  GameRun run;
  LogCapture capture{run.engine.GetLog()};
  PlayerControl* player = nullptr;
  PlayingLevel() {
    run.engine.GetLog().SetQuiet(true);
    run.engine.LoadSceneNow("Main");
    run.Tap();
    // Can be read only once the scene is loaded, since the player comes with it.
    player = GameManager::PlayerControl();
  }
  std::vector<FollowPlayer*> Enemies() {
    return run.engine.ActiveScene().FindObjectsOfType<FollowPlayer>();
  }
  // An enemy of the first wave, shown and walking; with `leaping` it leaps at once.
  FollowPlayer& Walker(bool leaping) {
    // The wave is revealed before its enemy is looked up and stepped. The huge radius is set
    // before the single frame, so the player counts as near wherever the enemy stands and its mode
    // has changed by the time it is returned.
    Wave* wave = GameManager::Instance->waves.front().Get();
    wave->ActivateAllEnemies();
    FollowPlayer* enemy =
        wave->rows.front()->GetGameObject().GetComponentInChildren<FollowPlayer>();
    if (leaping) enemy->RadiusToPlayer = 1e4f;
    run.engine.Frame();
    return *enemy;
  }
  // The tests take this camera's object being active as the sign that drawing is still possible.
  bool DrawCameraOn() const { return player->weaponBuilder->camera->GetGameObject().ActiveSelf(); }
};

TEST(PlayerContacts, TheGoalWinsWithEnemiesStillAlive) {
  PlayingLevel level;
  // Fails only if both lists are empty: one enemy found in the scene or listed by the first wave
  // is enough to show that the goal wins without a clean sweep.
  ASSERT_FALSE(level.Enemies().empty() && GameManager::Instance->waves.front()->enemies.empty());
  GameObject* goal = level.run.engine.ActiveScene().FindObjectOfType<Level>()->target.Get();
  // The contact is called directly, so the result does not depend on the character walking there.
  level.player->OnTriggerEnter(*goal->GetComponent<Collider>());
  EXPECT_EQ(GameManager::status(), Status::COMPLETED);
  EXPECT_FALSE(level.DrawCameraOn());
  EXPECT_TRUE(level.player->agent->isStopped);
  EXPECT_EQ(GameManager::PlayerData().Level(), 1);
  EXPECT_TRUE(std::filesystem::exists(level.run.SaveFilePath()));
  const auto analytics = ReadLines(level.run.AnalyticsPath());
  // Stops the test before index 1 is read from a shorter list. Comparing find with 0 below asks
  // that the line starts with the status, not merely contains it.
  ASSERT_EQ(analytics.size(), 2u);
  EXPECT_EQ(analytics[1].find(R"({"status":"complete")"), 0u) << analytics[1];
  // The model turns round to face the camera.
  level.run.engine.RunFrames(40);
  // 180 and -180 degrees are the same heading, so the sign is dropped.
  EXPECT_NEAR(std::fabs(level.player->anim->GetGameObject().LocalEulerAngles().y), 180.0f, 0.5f);
  // A second touch of the goal (a pulled coin riding on the character) wins nothing more.
  level.player->OnTriggerEnter(*goal->GetComponent<Collider>());
  EXPECT_EQ(GameManager::PlayerData().Level(), 1);
  EXPECT_EQ(ReadLines(level.run.AnalyticsPath()).size(), 2u);
}

TEST(PlayerContacts, AWalkingEnemysTouchOnlyEndsTheDrawing) {
  PlayingLevel level;
  FollowPlayer& walker = level.Walker(false);
  ASSERT_EQ(walker.mode(), Mode::WALK);
  // The camera has to be on beforehand, or finding it off after the touch would say nothing.
  ASSERT_TRUE(level.DrawCameraOn());
  level.player->OnTriggerEnter(*walker.GetComponent<Collider>());
  EXPECT_FALSE(level.DrawCameraOn());
  EXPECT_NE(level.player->state, PlayerControl::State::DEATH);
  EXPECT_EQ(level.capture.Count("[info] Enemy flying"), 0);
  // 150 frames are 2.5 s, longer than the two seconds between a death and the loss, so a loss
  // started by this touch would have shown by now.
  level.run.engine.RunFrames(150);
  EXPECT_EQ(GameManager::status(), Status::STARTED);
  EXPECT_EQ(walker.mode(), Mode::WALK);
}

TEST(PlayerContacts, ALeapingEnemyKillsAndTwoSecondsLaterTheLevelIsLost) {
  PlayingLevel level;
  FollowPlayer& leaper = level.Walker(true);
  ASSERT_EQ(leaper.mode(), Mode::FLY);
  Collider& touch = *leaper.GetComponent<Collider>();
  int deaths = 0;  // raises of the event the death vibration is bound to
  // Counts raises instead of setting a flag, so that the second touch below can be shown to raise
  // nothing.
  level.player->onDeathEvent.AddListener([&deaths] { ++deaths; });
  level.player->OnTriggerEnter(touch);
  EXPECT_EQ(level.player->state, PlayerControl::State::DEATH);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(level.capture.Count("[info] Enemy flying"), 1);
  EXPECT_FALSE(level.player->agent->Enabled());
  EXPECT_FALSE(level.DrawCameraOn());
  // The animator needs a frame to move into the state the death asked for.
  level.run.engine.Frame();
  EXPECT_EQ(level.player->anim->CurrentStateName(), "Death");
  const auto enemies = level.Enemies();
  ASSERT_FALSE(enemies.empty());
  for (FollowPlayer* enemy : enemies) EXPECT_EQ(enemy->mode(), Mode::IDLE);

  // Touches after death change nothing.
  level.player->OnTriggerEnter(touch);
  EXPECT_EQ(level.capture.Count("[info] Enemy flying"), 1);
  EXPECT_EQ(deaths, 1);

  // Brackets the two-second delay: with the frame above, 111 frames are 1.85 s and the level still
  // runs; 20 more make about 2.18 s and it is lost.
  level.run.engine.RunFrames(110);  // about 1.8 s after the death
  EXPECT_EQ(GameManager::status(), Status::STARTED);
  EXPECT_FALSE(level.Enemies().empty());
  level.run.engine.RunFrames(20);
  EXPECT_EQ(GameManager::status(), Status::FAILED);
  EXPECT_TRUE(level.Enemies().empty());
  // A loss writes no save, whereas reaching the goal does.
  EXPECT_FALSE(std::filesystem::exists(level.run.SaveFilePath()));
  const auto analytics = ReadLines(level.run.AnalyticsPath());
  ASSERT_EQ(analytics.size(), 2u);
  EXPECT_EQ(analytics[1].find(R"({"status":"fail")"), 0u) << analytics[1];
}

// A wave of real enemies feeding the player's counters and texts.
struct KillBoard {
  // Declared first because the row and the player below are taken from it.
  EnemyRange range;
  Row* row = range.AddRow(0.0f);
  PlayerControl& player = *range.player;
  KillBoard() {
    player.comboTxt = range.scene.CreateObject("Combo")->AddComponent<Text>();
    player.comboTxt->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.0f;
    player.pointsTxt = range.scene.CreateObject("Points")->AddComponent<Text>();
    player.progressSlider = range.scene.CreateObject("Progress")->AddComponent<Slider>();
    player.zoneClearedImg = range.scene.CreateObject("Cleared")->AddComponent<UIImage>();
    player.zoneClearedImg->GetGameObject().SetActive(false);
  }
  // Puts the enemy under the row, where the wave's Init is to find it, so call this before Start.
  FollowPlayer* Add(int points) {
    FollowPlayer* enemy = range.AddBareEnemy(&row->GetGameObject());
    enemy->points = points;
    return enemy;
  }
  // Call once all enemies are added: Init takes stock of them and the total is copied from the
  // wave afterwards. A test that wants another total must set it after this call, which overwrites
  // it.
  void Start() {
    range.wave->Init(Color::Red());
    GameManager::totalEnemies = range.wave->totalEnemies();
    player.RegisterWavesCallbacks({range.wave});
  }
  float Alpha() const { return player.comboTxt->GetComponent<CanvasGroup>()->alpha; }
};

TEST(PlayerKills, OneThrowKillingTwoShowsTheComboAfterTheWaveHasCompleted) {
  KillBoard board;
  FollowPlayer* first = board.Add(5);
  FollowPlayer* second = board.Add(5);
  board.Start();
  board.range.wave->onWaveActivateEvent.Invoke();
  // -1 stands for a wave that never completed, distinct from one completing with no kills counted.
  int killsWhenCompleted = -1;
  // Added after Start has registered the player's own listeners. It looks at the player from
  // inside the event, when the active flag is already cleared.
  board.range.wave->onWaveCompleteEvent.AddListener([&] {
    killsWhenCompleted = board.player.totalEnemiesKilled;
    EXPECT_FALSE(board.player.waveFound());
    EXPECT_EQ(board.Alpha(), 0.0f);
  });
  // Both enemies are popped with the same number, as one throw would do; the second one therefore
  // makes the combo.
  first->PopBaloon(1);
  EXPECT_EQ(board.Alpha(), 0.0f) << "a single kill shows no combo";
  EXPECT_EQ(board.player.pointsTxt->text, "05");
  EXPECT_FLOAT_EQ(board.player.progressSlider->Value(), 0.5f);
  EXPECT_TRUE(board.player.waveFound());
  second->PopBaloon(1);
  // The last kill completes the wave before the player counts it, so the listener saw 1 kill and a
  // hidden combo. The count of 2, the text and the full bar follow once that event is over.
  EXPECT_EQ(killsWhenCompleted, 1);
  EXPECT_EQ(board.player.totalEnemiesKilled, 2);
  EXPECT_EQ(board.player.comboTxt->text, "COMBO\n X1");
  EXPECT_EQ(board.Alpha(), 1.0f);
  EXPECT_EQ(board.player.pointsTxt->text, "10");
  EXPECT_FLOAT_EQ(board.player.progressSlider->Value(), 1.0f);
}

TEST(PlayerKills, PointsBelowTenShowWithALeadingZero) {
  KillBoard board;
  std::vector<FollowPlayer*> enemies;
  // The running totals are 0, 2, 4, 6, 8 and 11, covering zero itself and the step from one digit
  // to two.
  for (int points : {0, 2, 2, 2, 2, 3}) enemies.push_back(board.Add(points));
  board.Start();
  GameManager::totalEnemies = 4;  // fewer than die: the bar stays full, not over it
  const char* shown[] = {"00", "02", "04", "06", "08", "11"};
  for (size_t i = 0; i < enemies.size(); ++i) {
    // Each enemy gets a number of its own, 1 to 6, so the pops count as separate throws.
    enemies[i]->PopBaloon(static_cast<int>(i) + 1);
    EXPECT_EQ(board.player.pointsTxt->text, shown[i]);
  }
  // Six kills of four would be 1.5, which must be held at 1.
  EXPECT_FLOAT_EQ(board.player.progressSlider->Value(), 1.0f);
}

TEST(PlayerKills, ALevelWithoutCountedEnemiesFillsTheBarInsteadOfBreakingIt) {
  KillBoard board;
  board.Start();
  GameManager::totalEnemies = 0;
  // A value away from both ends, so the full bar below can only come from UpdateProgress.
  board.player.progressSlider->SetValue(0.3f);
  board.player.UpdateProgress();
  // No kills out of no enemies is 0 / 0, which in floating point gives NaN, so this case needs its
  // own answer: a full bar.
  EXPECT_TRUE(std::isfinite(board.player.progressSlider->Value()));
  EXPECT_EQ(board.player.progressSlider->Value(), 1.0f);
}

}  // namespace
}  // namespace ink::test
