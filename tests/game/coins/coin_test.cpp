// Coins: spinning in place, and the one pull that lifts a coin above the player, flies it to the
// coin target and counts it into the total a second before it goes.

#include <gtest/gtest.h>

#include "engine/canvas/graphic.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/number_format.hpp"
#include "engine/core/scene.hpp"
#include "engine/math/math.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "src/coins/coin.hpp"
#include "src/game/game_manager.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {
namespace {

struct CoinScene {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* player = scene.CreateObject("Player");
  GameObject* coinTarget = nullptr;
  GameObject* coinObject = nullptr;
  GameObject* fx = nullptr;
  Coin* coin = nullptr;
  UIManager* ui = nullptr;

  CoinScene() {
    // The manager stays inactive: it only lends its interface to the coin.
    GameObject* managerObject = scene.CreateObject("Game Manager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<GameManager>();
    GameManager::Instance = manager;
    ui = scene.CreateObject("Canvas")->AddComponent<UIManager>();
    ui->coinsTxt = scene.CreateObject("Coins")->AddComponent<Text>();
    manager->ui = ui;

    player->SetPosition({0.0f, 0.0f, 10.0f});
    GameObject* hud = scene.CreateObject("Camera Rig");
    hud->SetPosition({5.0f, 8.0f, 0.0f});
    coinTarget = scene.CreateObject("Coin Target", hud);
    coinTarget->SetLocalPosition({1.0f, 2.0f, 3.0f});

    coinObject = scene.CreateObject("Coin");
    coinObject->SetActive(false);
    coinObject->SetPosition({2.0f, 0.5f, 12.0f});
    coinObject->AddComponent<MeshRenderer>();
    fx = scene.CreateObject("Coin Fx", coinObject);
    fx->AddComponent<ParticleSystem>();
    coin = coinObject->AddComponent<Coin>();
    coin->coinFx = fx->GetComponent<ParticleSystem>();
    coinObject->SetActive(true);
  }
  ~CoinScene() { GameManager::Instance.Reset(); }
};

TEST(Coin, HidesItsEffectAndSpinsAboutItsUpAxis) {
  CoinScene s;
  EXPECT_FALSE(s.fx->ActiveSelf());
  EXPECT_GE(s.coin->speed, 3.0f);
  EXPECT_LE(s.coin->speed, 5.0f);
  const glm::quat before = s.coinObject->Rotation();
  s.engine.RunFrames(6);
  const float expected = glm::degrees(s.coin->speed * 6.0f * s.engine.Time().deltaTime);
  EXPECT_NEAR(Angle(before, s.coinObject->Rotation()), expected, 0.05f);
  EXPECT_NEAR(s.coinObject->Up().y, 1.0f, 1e-5f);
}

TEST(Coin, OnePullRisesFliesAndCountsOnceASecondBeforeTheCoinGoes) {
  CoinScene s;
  const float dt = s.engine.Time().deltaTime;
  const float before = GameManager::PlayerData().Coins();
  Ref<GameObject> coinRef(s.coinObject);
  int counted = 0;  // raises of the event the coin sound is bound to
  s.coin->onCountedEvent.AddListener([&counted] { ++counted; });
  auto pullEveryFrame = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) {
      s.coin->Pull(s.player, s.coinTarget);  // the search asks again while it is in reach
      s.engine.Frame();
    }
  };

  pullEveryFrame(0.45f);  // rising above the player
  EXPECT_EQ(s.coinObject->Parent(), s.player);
  EXPECT_LT(glm::distance(s.coinObject->LocalPosition(), glm::vec3(0.0f, 7.0f, 0.0f)), 0.2f);
  EXPECT_FALSE(s.fx->ActiveSelf());
  pullEveryFrame(0.1f);  // risen: flying to the coin target
  EXPECT_TRUE(s.fx->ActiveSelf());
  EXPECT_EQ(s.coinObject->Parent(), s.coinTarget->Parent());
  EXPECT_FLOAT_EQ(GameManager::PlayerData().Coins(), before);  // not until it arrives
  EXPECT_EQ(counted, 0);

  pullEveryFrame(0.45f);
  EXPECT_FLOAT_EQ(GameManager::PlayerData().Coins(), before + 1.0f);
  EXPECT_EQ(counted, 1);
  EXPECT_LT(glm::distance(s.coinObject->Position(), s.coinTarget->Position()), 1e-3f);
  EXPECT_FALSE(s.coinObject->GetComponent<MeshRenderer>()->Enabled());
  EXPECT_EQ(s.ui->coinsTxt->text,
            FormatNumber(static_cast<double>(GameManager::PlayerData().Coins()), "0000"));

  s.engine.RunFrames(static_cast<int>(0.9f / dt));
  EXPECT_TRUE(coinRef);
  s.engine.RunFrames(static_cast<int>(0.15f / dt));
  EXPECT_FALSE(coinRef);
  EXPECT_FLOAT_EQ(GameManager::PlayerData().Coins(), before + 1.0f);
  EXPECT_EQ(counted, 1);
}

}  // namespace
}  // namespace ink::game
