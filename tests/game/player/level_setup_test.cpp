// What the player receives while a level loads and what its wave listeners do.

#include <gtest/gtest.h>

#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/player_control.hpp"

namespace ink::game {
namespace {

// Members initialise in the order written: the engine comes first because the others are made in
// its scene, and the agent is on the character before PlayerControl joins it.
struct PlayerScene {
  Engine engine;
  GameObject* character = engine.ActiveScene().CreateObject("Player");
  NavMeshAgent* agent = character->AddComponent<NavMeshAgent>();
  PlayerControl* player = nullptr;
  GameObject* goal = engine.ActiveScene().CreateObject("Goal");
  PlayerScene() {
    goal->SetPosition({0, 0, 40});
    player = character->AddComponent<PlayerControl>();
  }
  template <class T>
  T* Ui(const char* name) {
    // Every widget gets an object of its own, so hiding one or fading its group leaves the others
    // alone.
    return engine.ActiveScene().CreateObject(name)->AddComponent<T>();
  }
};

TEST(PlayerLevelSetup, TheGoalIsSetWithTheAgentStoppedUntilPlayStarts) {
  PlayerScene s;
  // Set to moving first, so that the stop checked below can only come from SetTarget.
  s.agent->isStopped = false;
  s.player->SetTarget(s.goal);
  EXPECT_EQ(s.player->target.Get(), s.goal);
  EXPECT_EQ(s.player->targetPosition, glm::vec3(0, 0, 40));
  EXPECT_TRUE(s.agent->isStopped);
  s.engine.RunFrames(10);
  EXPECT_EQ(s.character->Position(), glm::vec3(0));
  s.player->Init();
  EXPECT_FALSE(s.agent->isStopped);
}

TEST(PlayerLevelSetup, Fov1StartsHiddenAndFollowsEnableFov1) {
  Engine engine;
  GameObject* marker = engine.ActiveScene().CreateObject("Fov");
  GameObject* character = engine.ActiveScene().CreateObject("Player");
  // Kept inactive while fov1 is assigned, so that the start-up code run on activation already
  // finds the marker and can hide it.
  character->SetActive(false);
  auto* player = character->AddComponent<PlayerControl>();
  player->fov1 = marker;
  character->SetActive(true);  // created now
  EXPECT_FALSE(marker->ActiveSelf());
  player->EnableFov1(true);
  EXPECT_TRUE(marker->ActiveSelf());
}

TEST(PlayerLevelSetup, WaveEventsDriveTheFlagCountersAndTexts) {
  PlayerScene s;
  s.player->comboTxt = s.Ui<Text>("Combo");
  // Starts hidden, so an alpha of 1 later shows that the combo raised it.
  s.player->comboTxt->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0;
  s.player->pointsTxt = s.Ui<Text>("Points");
  s.player->progressSlider = s.Ui<Slider>("Progress");
  s.player->zoneClearedImg = s.Ui<UIImage>("Cleared");
  GameObject& banner = s.player->zoneClearedImg->GetGameObject();
  banner.SetActive(false);
  Wave* wave = s.engine.ActiveScene().CreateObject("Wave")->AddComponent<Wave>();
  auto* enemy = s.engine.ActiveScene().CreateObject("Enemy")->AddComponent<FollowPlayer>();
  // With four enemies in total, one kill moves the bar to 1/4 = 0.25.
  GameManager::totalEnemies = 4;
  // The wave has no enemies of its own; the test raises its events by hand, which checks the
  // player's listeners apart from the wave's own counting.
  s.player->RegisterWavesCallbacks({wave});

  // Must exist before the first event is raised, or the activation line would be missed in the
  // count below.
  LogCapture capture(s.engine.GetLog());
  s.engine.GetLog().SetQuiet(true);
  wave->onWaveActivateEvent.Invoke();
  EXPECT_TRUE(s.player->waveFound());
  // The first argument decides the combo: 0 leaves the text hidden, 1 shows it as "X1". The enemy
  // keeps its default points, worth 5 a kill here, so the total goes from "05" to "10".
  wave->onEnemyKilledEvent.Invoke(0, enemy);
  EXPECT_EQ(s.player->pointsTxt->text, "05");
  EXPECT_FLOAT_EQ(s.player->progressSlider->Value(), 0.25f);
  EXPECT_EQ(s.player->comboTxt->GetGameObject().GetComponent<CanvasGroup>()->alpha, 0.0f);
  wave->onEnemyKilledEvent.Invoke(1, enemy);
  EXPECT_EQ(s.player->comboTxt->text, "COMBO\n X1");
  EXPECT_EQ(s.player->comboTxt->GetGameObject().GetComponent<CanvasGroup>()->alpha, 1.0f);
  EXPECT_EQ(s.player->totalEnemiesKilled, 2);
  EXPECT_EQ(s.player->pointsTxt->text, "10");

  wave->onWaveCompleteEvent.Invoke();
  EXPECT_FALSE(s.player->waveFound());
  EXPECT_EQ(capture.Count("[info] OnWaveActivated "), 1);
  EXPECT_EQ(capture.Count("[info] OnWaveComplete "), 1);
  // The banner is checked only after a frame has run, not straight after the event.
  s.engine.Frame();
  EXPECT_TRUE(banner.ActiveSelf());
  // Together with the frame above this makes 96 frames, by which time the banner has to have
  // hidden itself again.
  s.engine.RunFrames(95);  // about 1.6 s
  EXPECT_FALSE(banner.ActiveSelf());
}

}  // namespace
}  // namespace ink::game
