// The player's states and poses: walking only once play starts, the pose table, the fov marker,
// a readied weapon, and what a second start does.

#include <gtest/gtest.h>

#include "engine/geometry/fracture_on_collision.hpp"
#include "engine/geometry/pre_fractured_geometry.hpp"
#include "engine/math/math.hpp"
#include "player_scene.hpp"

namespace ink::test {
namespace {

using State = PlayerControl::State;

TEST(PlayerStates, StandsBeforeInitAndWalksTowardTheGoalAfter) {
  PlayerRange r;
  EXPECT_FLOAT_EQ(r.Pose(), PlayerControl::kPoseRun);  // the goal is set, agent stopped
  r.engine.RunFrames(60);
  EXPECT_LT(glm::length(r.character->Position()), 0.01f);

  r.player->Init();
  r.engine.RunFrames(120);  // 2 s at 4 m/s, with acceleration
  EXPECT_GT(r.character->Position().z, 3.0f);
  EXPECT_EQ(r.player->state, State::SEARCH);
  EXPECT_FLOAT_EQ(r.Pose(), PlayerControl::kPoseRun);
}

// The three operations compare the holder's child count with 2.
TEST(PlayerStates, PoseTableByHolderChildren) {
  struct Case {
    int children;
    float move, idle, attack;
  };
  for (const Case c : {Case{0, 2, 0, 0}, Case{1, 2, 0, 0}, Case{2, 1, 1, 1}, Case{3, 1, 1, 1}}) {
    SCOPED_TRACE(c.children);
    PlayerRange r;
    for (int i = 0; i < c.children; ++i) r.scene.CreateObject("Held", r.holder);
    r.player->EnableFov1(true);
    r.player->Move();
    EXPECT_FLOAT_EQ(r.Pose(), c.move);
    EXPECT_FALSE(r.fov->ActiveSelf());  // Move hides the marker that was just shown
    EXPECT_FALSE(r.agent->isStopped);
    r.player->IdleInAttackMod();
    EXPECT_FLOAT_EQ(r.Pose(), c.idle);
    EXPECT_EQ(r.player->state, State::ATTACK);
    EXPECT_TRUE(r.agent->isStopped);
    EXPECT_TRUE(r.fov->ActiveSelf());
    r.player->Attack();
    EXPECT_FLOAT_EQ(r.Pose(), c.attack);
    EXPECT_TRUE(r.hand->throwing);
  }
}

TEST(PlayerStates, AWeaponReadiedWhileWalkingIsHeldArmedForBreakingAndStopsTheWalk) {
  PlayerRange r;
  r.player->prefractureTemplate = PiecesTemplate();
  r.player->Init();
  ASSERT_EQ(r.player->state, State::SEARCH);

  GameObject* weapon = r.Ready();
  EXPECT_EQ(r.player->state, State::ATTACK);
  EXPECT_FLOAT_EQ(r.Pose(), PlayerControl::kPoseHold);
  EXPECT_EQ(weapon->Parent(), r.holder);
  EXPECT_LT(glm::distance(weapon->Position(), r.holder->Position()), 1e-4f);
  EXPECT_EQ(weapon->GetComponent<Weapon>()->enemyLayer, LayerMask::Of(kEnemyLayer));
  EXPECT_FALSE(weapon->GetComponent<Weapon>()->fired);
  auto* fracture = weapon->GetComponent<PreFracturedGeometry>();
  ASSERT_NE(fracture, nullptr);
  EXPECT_FLOAT_EQ(fracture->fractureRadius, 0.3f);
  EXPECT_EQ(fracture->numberOfPieces, 10);
  ASSERT_TRUE(fracture->piecesParent);
  EXPECT_FALSE(fracture->piecesParent->GetChild(0)->ActiveSelf());
  auto* breaker = weapon->GetComponent<FractureOnCollision>();
  ASSERT_NE(breaker, nullptr);
  EXPECT_FALSE(breaker->fired);
  EXPECT_FLOAT_EQ(breaker->ForceFalloffRadius, 8.0f);

  // No enemy in reach: the next pass walks on, weapon in hand.
  r.engine.Frame();
  EXPECT_EQ(r.player->state, State::SEARCH);
  EXPECT_FALSE(r.agent->isStopped);
}

TEST(PlayerStates, ASecondInitListensTwiceAndSearchesTwice) {
  PlayerRange r;
  r.player->Init();
  r.player->Init();
  EXPECT_EQ(r.builder->onWeaponReadyEvent.ListenerCount(), 2);
  EXPECT_EQ(r.hand->onThrowCompleteEvent.ListenerCount(), 2);

  // Two routines aim in one frame: the aiming time runs twice as fast.
  r.AddEnemy({0.0f, 1.0f, 3.0f});
  r.Ready();
  r.engine.Frame();
  EXPECT_NEAR(r.player->aimTimeElapsed, 2.0f * r.engine.Time().deltaTime, 1e-6f);
}

TEST(PlayerStates, FaceCameraTurnsTheModelAroundInHalfASecond) {
  PlayerRange r;
  r.player->FaceCamera();
  r.engine.RunFrames(15);
  const float halfway = Angle(r.model->LocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_GT(halfway, 30.0f);
  EXPECT_LT(halfway, 180.0f);
  r.engine.RunFrames(16);
  EXPECT_LT(Angle(r.model->LocalRotation(), EulerToQuat({0.0f, 180.0f, 0.0f})), 0.01f);
  EXPECT_LT(Angle(r.character->Rotation(), glm::quat(1, 0, 0, 0)), 0.01f);  // only the model
}

}  // namespace
}  // namespace ink::test
