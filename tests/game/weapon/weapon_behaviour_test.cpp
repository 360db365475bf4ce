// The thrown weapon: the blast around each impact, the spin, the downward force while held, the
// "Destroyer" volumes.

#include <gtest/gtest.h>

#include "engine/math/math.hpp"
#include "throw_test_scene.hpp"

namespace ink::test {

using namespace ink::game;
namespace {

// Drops a fired weapon straight onto the ground at x = 0, thrown from a player standing at
// x = -20 at the weapon's height: the throw direction is +x.
struct GroundStrike {
  ThrowRange range;
  Weapon* weapon = nullptr;
  CollisionCounter* counter = nullptr;

  GroundStrike() { range.player->GetGameObject().SetPosition({-20.0f, 0.25f, 0.0f}); }
  void Drop() {
    weapon = range.AddWeapon({0.0f, 1.5f, 0.0f});
    counter = weapon->GetGameObject().AddComponent<CollisionCounter>();
    ASSERT_TRUE(range.RunUntil([&] { return counter->collisions > 0; }));
  }
};

TEST(WeaponBlastTest, ReachesNineUnitsBeyondTheImpactAndThreeBefore) {
  GroundStrike strike;
  struct Case {
    float x;
    bool hit;
  };
  const std::vector<Case> cases{{8.7f, true},   {9.4f, false}, {-2.7f, true},
                                {-3.4f, false}, {3.0f, true},  {0.0f, true}};
  for (const Case& c : cases) strike.range.AddEnemy({c.x, 0.15f, 0.0f});
  // Beside the impact, 5.7 units off the throw line through the blast's centre.
  strike.range.AddEnemy({3.0f, 0.15f, 5.6f});
  strike.Drop();
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(strike.range.enemies[i]->hitId() != kUntouched, cases[i].hit) << "x " << cases[i].x;
  EXPECT_NE(strike.range.enemies.back()->hitId(), kUntouched);
  EXPECT_EQ(strike.weapon->lastHitId, 0);
}

TEST(WeaponBlastTest, PlaysTheHitEffectAtTheContactPoint) {
  GroundStrike strike;
  strike.Drop();  // no enemy near: the effect plays all the same
  ASSERT_EQ(strike.range.PlayingEffects(), 1);
  const auto effects = strike.range.scene.FindObjectsOfType<PooledParticle>();
  ASSERT_EQ(effects.size(), 1u);
  const glm::vec3 at = effects.front()->GetGameObject().Position();
  EXPECT_NEAR(at.x, 0.0f, 0.05f);
  EXPECT_NEAR(at.y, ThrowRange::kGroundTop, 0.05f);
  EXPECT_EQ(effects.front()->GetGameObject().LocalScale(), glm::vec3(1.0f)) << "normal size";
}

TEST(WeaponBlastTest, HitsAtMostTheFirst34Colliders) {
  GroundStrike strike;
  for (int i = 0; i < 40; ++i)
    strike.range.AddEnemy({2.0f + 0.05f * i, 0.15f + 0.01f * (i % 3), 0.02f * (i % 5)}, 0.02f);
  strike.Drop();
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(strike.range.enemies[i]->hitId() != kUntouched, i < 34) << "enemy " << i;
}

TEST(WeaponBlastTest, EveryCollisionSetsOffItsOwnBlast) {
  GroundStrike strike;
  FollowPlayer* nearFirst = strike.range.AddEnemy({1.0f, 0.15f, 0.0f});
  FollowPlayer* nearSecond = strike.range.AddEnemy({31.0f, 0.15f, 0.0f});
  strike.Drop();
  EXPECT_NE(nearFirst->hitId(), kUntouched);
  EXPECT_EQ(nearSecond->hitId(), kUntouched);
  nearFirst->PopBaloon(kUntouched);
  // Picked up and dropped again further on: a second contact, a second blast there.
  strike.weapon->GetGameObject().SetPosition({30.0f, 1.5f, 0.0f});
  strike.weapon->GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.0f));
  ASSERT_TRUE(strike.range.RunUntil([&] { return strike.counter->collisions > 1; }));
  EXPECT_EQ(nearFirst->hitId(), kUntouched);
  // No throw in between: the second blast carries the same identifier as the first.
  EXPECT_EQ(nearSecond->hitId(), strike.range.player->hitId());
  EXPECT_EQ(strike.weapon->lastHitId, strike.range.player->hitId());
  EXPECT_EQ(strike.range.PlayingEffects(), 2);
}

TEST(WeaponBlastTest, HeldWeaponTouchingEnemiesDoesNothing) {
  ThrowRange range;
  FollowPlayer* enemy = range.AddEnemy({0.0f, 1.0f, 0.0f}, 0.5f);
  // A kinematic weapon and a static collider never meet: the enemy gets a body.
  enemy->GetGameObject().AddComponent<RigidBody>()->useGravity = false;
  Weapon* weapon = range.AddWeapon({0.0f, 5.0f, 0.0f}, false);
  auto* counter = weapon->GetGameObject().AddComponent<CollisionCounter>();
  weapon->GetGameObject().SetPosition({0.0f, 1.2f, 0.0f});  // in the hand, into the enemy
  ASSERT_TRUE(range.RunUntil([&] { return counter->collisions > 0; }, 10));
  range.engine.RunFrames(3);
  EXPECT_EQ(enemy->hitId(), kUntouched);
  EXPECT_EQ(range.PlayingEffects(), 0);
}

TEST(WeaponTest, DestroyerVolumesRemoveWeaponsHeldOrFlying) {
  struct Case {
    std::string tag;
    bool fired;
    bool removed;
  };
  for (const Case& c : {Case{"Destroyer", false, true}, Case{"Destroyer", true, true},
                        Case{"Untagged", false, false}}) {
    SCOPED_TRACE(c.tag + (c.fired ? " fired" : " held"));
    ThrowRange range;
    GameObject* volume = range.scene.CreateObject("Volume");
    volume->SetPosition({0.0f, 10.0f, 0.0f});
    volume->SetTag(c.tag);
    auto* box = volume->AddComponent<BoxCollider>();
    box->size = glm::vec3(2.0f);
    box->isTrigger = true;
    Weapon* weapon = range.AddWeapon({0.0f, 10.0f, 0.0f}, c.fired);
    weapon->GetComponent<RigidBody>()->useGravity = false;
    Ref<GameObject> ref(&weapon->GetGameObject());
    range.engine.RunFrames(3);
    EXPECT_EQ(!ref, c.removed);
  }
}

TEST(WeaponTest, SpinsTwentyDegreesEveryFrameWhateverTheFrameTime) {
  for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
    SCOPED_TRACE(dt);
    ThrowRange range;
    Weapon* weapon = range.AddWeapon({0.0f, 30.0f, 0.0f}, false);
    for (int i = 0; i < 4; ++i) range.engine.Frame(dt);
    EXPECT_LT(Angle(weapon->GetGameObject().Rotation(), EulerToQuat({0.0f, 80.0f, 0.0f})), 0.01f);
  }
}

TEST(WeaponTest, PullsDownOnlyUntilFired) {
  ThrowRange range;
  Weapon* held = range.AddWeapon({-5.0f, 30.0f, 0.0f}, true);
  Weapon* fired = range.AddWeapon({5.0f, 30.0f, 0.0f}, true);
  held->fired = false;  // a free body that was never fired shows the pull
  for (Weapon* w : {held, fired}) w->GetComponent<RigidBody>()->useGravity = false;
  range.engine.RunFrames(60);  // 50 physics steps: one second
  // 60 units of force on a body of mass 3 for one second.
  EXPECT_NEAR(held->GetComponent<RigidBody>()->Velocity().y, -20.0f, 0.5f);
  EXPECT_NEAR(fired->GetComponent<RigidBody>()->Velocity().y, 0.0f, 1e-3f);
}

TEST(WeaponTest, MaxAngularVelocityIsSetEachTimeItBecomesActive) {
  ThrowRange range;
  Weapon* weapon = range.AddWeapon({0.0f, 30.0f, 0.0f}, false);
  auto* body = weapon->GetComponent<RigidBody>();
  EXPECT_FLOAT_EQ(body->maxAngularVelocity, 18.0f);
  body->maxAngularVelocity = 7.0f;
  weapon->GetGameObject().SetActive(false);
  weapon->GetGameObject().SetActive(true);
  EXPECT_FLOAT_EQ(body->maxAngularVelocity, 18.0f);
}

}  // namespace
}  // namespace ink::test
