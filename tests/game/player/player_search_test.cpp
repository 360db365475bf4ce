// The search routine: walking past or stopping for enemies, turning and aiming at the nearest,
// returning to the walk, revealing waves ahead and pulling coins in reach.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/math.hpp"
#include "player_scene.hpp"
#include "src/coins/coin.hpp"

namespace ink::test {
namespace {

using State = PlayerControl::State;

// The character's heading about y, in degrees (0 = +z, 90 = +x).
float Heading(const GameObject& o) {
  const glm::vec3 f = o.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST(PlayerSearch, WalksPastEnemiesUntilTheirWaveIsActive) {
  PlayerRange r;
  r.AddEnemy({1.5f, 1.0f, 3.0f});
  r.player->Init();
  r.engine.RunFrames(30);
  EXPECT_EQ(r.player->state, State::SEARCH);
  EXPECT_FALSE(r.agent->isStopped);
  const float walked = r.character->Position().z;
  EXPECT_GT(walked, 0.5f);

  r.player->RegisterWavesCallbacks({r.AddWave({0.0f, 0.0f, 100.0f})});
  r.manager->waves.back()->onWaveActivateEvent.Invoke();
  r.engine.Frame();
  EXPECT_EQ(r.player->state, State::ATTACK);
  EXPECT_TRUE(r.agent->isStopped);
  EXPECT_TRUE(r.fov->ActiveSelf());
}

TEST(PlayerSearch, WithoutAWeaponItOnlyTurnsTowardTheEnemy) {
  PlayerRange r;
  r.AddEnemy({3.0f, 1.0f, 0.0f});  // due +x
  r.player->Init();
  r.player->IdleInAttackMod();
  r.engine.RunFrames(90);
  EXPECT_EQ(r.player->state, State::ATTACK);
  EXPECT_NEAR(Heading(*r.character), 90.0f, 1.0f);
  EXPECT_FALSE(r.hand->throwing);
  EXPECT_EQ(r.player->aimTimeElapsed, 0.0f);
  EXPECT_EQ(r.player->hitDirection, glm::vec3(0.0f));
}

TEST(PlayerSearch, TurnsAFifthOfTheWayPerSecondOfFrameTime) {
  PlayerRange r;
  r.AddEnemy({3.0f, 1.0f, 0.0f});
  r.player->Init();
  r.player->IdleInAttackMod();
  const glm::quat before = r.character->Rotation();
  glm::vec3 toEnemy = glm::vec3(3.0f, 1.0f, 0.0f) - r.holder->Position();
  toEnemy = glm::normalize(toEnemy);
  r.engine.Frame();
  const float factor = r.engine.Time().deltaTime * 5.0f;
  const glm::quat expected = Nlerp(before, LookRotation({toEnemy.x, 0.0f, toEnemy.z}), factor);
  EXPECT_LT(Angle(r.character->Rotation(), expected), 0.05f);
}

TEST(PlayerSearch, AimsAtTheEnemyWithItsHeightAndThrowsAfterHalfASecond) {
  PlayerRange r;
  FollowPlayer* enemy = r.AddEnemy({0.0f, 3.0f, 3.0f});  // ahead and above the hand
  r.player->Init();
  r.Ready();
  r.engine.Frame();
  const glm::vec3 expected =
      glm::normalize(enemy->GetGameObject().Position() - r.holder->Position());
  EXPECT_LT(glm::distance(r.player->hitDirection, expected), 2e-3f);
  EXPECT_NEAR(glm::length(r.player->hitDirection), 1.0f, 1e-5f);
  EXPECT_GT(r.player->hitDirection.y, 0.1f);
  EXPECT_TRUE(r.agent->isStopped);
  // The character itself only turns about the vertical.
  EXPECT_LT(std::abs(r.character->Forward().y), 1e-4f);

  r.engine.RunFrames(26);  // 27 frames of aiming: 0.45 s
  EXPECT_FALSE(r.hand->throwing);
  r.engine.RunFrames(4);  // 31 frames: past 0.5 s
  EXPECT_TRUE(r.hand->throwing);
  EXPECT_LT(r.player->aimTimeElapsed, 2.5f * r.engine.Time().deltaTime);  // reset at the call
  // While the throw is under way the aiming time stands still.
  const float aimed = r.player->aimTimeElapsed;
  r.engine.RunFrames(3);
  EXPECT_EQ(r.player->aimTimeElapsed, aimed);
}

TEST(PlayerSearch, BackToTheWalkInTheFrameTheLastEnemyLeaves) {
  PlayerRange r;
  FollowPlayer* enemy = r.AddEnemy({0.0f, 1.0f, 3.0f});
  r.player->Init();
  r.player->IdleInAttackMod();
  r.engine.Frame();
  ASSERT_EQ(r.player->state, State::ATTACK);
  enemy->GetGameObject().SetActive(false);
  r.engine.Frame();
  EXPECT_EQ(r.player->state, State::SEARCH);
  EXPECT_FALSE(r.agent->isStopped);
  EXPECT_FALSE(r.fov->ActiveSelf());
}

// Which collider the character turns to: the stray collider without an enemy comes first, and of
// two enemies at one distance the one the query returns first (the older collider).
TEST(PlayerSearch, ChoosesTheEmptyKeyFirstAndKeepsQueryOrderForEqualDistances) {
  struct Case {
    const char* what;
    bool stray;
    float expectedHeading;
  };
  for (const Case c : {Case{"equal distances", false, 90.0f}, Case{"stray first", true, 0.0f}}) {
    SCOPED_TRACE(c.what);
    PlayerRange r;
    if (c.stray) r.AddStrayCollider({0.0f, 1.0f, 4.5f});  // ahead, farther than both enemies
    r.AddEnemy({3.0f, 1.0f, 0.0f});                       // +x
    r.AddEnemy({-3.0f, 1.0f, 0.0f});                      // -x, as far
    r.AddEnemy({0.0f, 1.0f, -4.0f});                      // behind, farther
    r.player->Init();
    r.player->IdleInAttackMod();
    r.engine.RunFrames(120);
    EXPECT_NEAR(Heading(*r.character), c.expectedHeading, 1.0f);
  }
}

TEST(PlayerSearch, RevealsWavesStrictlyNearerThan45Once) {
  PlayerRange r;
  Wave* atLimit = r.AddWave({0.0f, 0.0f, 45.0f});
  Wave* nearer = r.AddWave({0.0f, 0.0f, 44.9f});
  GameObject* enemy = r.scene.CreateObject("Hidden Enemy", &nearer->GetGameObject());
  enemy->AddComponent<FollowPlayer>();
  nearer->Init(Color{});
  ASSERT_FALSE(enemy->ActiveSelf());
  r.player->Init();
  EXPECT_FALSE(atLimit->waveVisible());
  EXPECT_TRUE(nearer->waveVisible());
  EXPECT_TRUE(enemy->ActiveSelf());
}

TEST(PlayerSearch, CoinsInReachArePulledWalkingAndFighting) {
  for (const bool fighting : {false, true}) {
    SCOPED_TRACE(fighting ? "ATTACK" : "SEARCH");
    PlayerRange r;
    GameObject* coinObject = r.scene.CreateObject("Coin");
    coinObject->SetPosition({1.0f, 0.5f, 2.0f});
    coinObject->SetLayer(kCoinLayer);
    coinObject->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* coin = coinObject->AddComponent<Coin>();
    GameObject* coinTarget = r.scene.CreateObject("Coin Target", r.character);
    r.player->coinFinalTarget = coinTarget;
    if (fighting) r.AddEnemy({0.0f, 1.0f, 4.0f});
    const float coinsBefore = GameManager::PlayerData().Coins();
    r.player->Init();
    if (fighting) r.player->IdleInAttackMod();
    r.engine.Frame();
    EXPECT_EQ(r.player->state, fighting ? State::ATTACK : State::SEARCH);
    EXPECT_TRUE(coin->pulling());
    EXPECT_EQ(coinObject->Parent(), r.character);
    r.engine.RunFrames(70);  // both stages, the coin inside the sphere every frame
    EXPECT_FLOAT_EQ(GameManager::PlayerData().Coins(), coinsBefore + 1.0f);
  }
}

}  // namespace
}  // namespace ink::test
