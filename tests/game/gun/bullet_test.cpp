// Bullets in flight: an enemy's own collider takes a hit and the bullet is back in the pool at
// once; a limb or a wall only stands in the way until the bullet's time is up; a bullet nobody
// resets keeps saying it is done.

#include <gtest/gtest.h>

#include "gun_test_scene.hpp"

namespace ink::test {
namespace {

Bullet* FiredBullet(GunRange& range) {
  for (Bullet* b : range.Bullets())
    if (b->fired()) return b;
  return nullptr;
}

TEST(Bullet, OnlyAnEnemysOwnColliderIsHit) {
  enum class Target { EnemyRoot, EnemyLimb, Wall };
  struct Case {
    const char* name;
    Target target;
    bool hits;
  };
  for (const Case& c :
       {Case{"enemy's own collider", Target::EnemyRoot, true},
        Case{"limb of an enemy", Target::EnemyLimb, false}, Case{"wall", Target::Wall, false}}) {
    SCOPED_TRACE(c.name);
    GunRange range(4, 0.5f);
    FollowPlayer* enemy = nullptr;
    const glm::vec3 ahead{0, 1, 8};
    if (c.target == Target::EnemyRoot) enemy = range.AddEnemy(ahead);
    if (c.target == Target::EnemyLimb) range.AddLimb(ahead);
    if (c.target == Target::Wall) range.AddWall(ahead);
    range.gun->Shoot({0, 0, 1});
    Bullet* bullet = FiredBullet(range);
    ASSERT_NE(bullet, nullptr);
    const int shot = bullet->hitId;
    int doneAtStep = -1;
    bullet->buleltHitEvent.AddListener([&](Bullet*) {
      if (doneAtStep < 0) doneAtStep = static_cast<int>(range.engine.Time().frameCount);
    });
    const long long firedAt = range.engine.Time().frameCount;
    range.Step(40);
    ASSERT_GE(doneAtStep, 0) << "the bullet is always handed back";
    const long long stepsInFlight = doneAtStep - firedAt;
    if (c.hits) {
      // 7.5 units at 50 per second: about 8 steps, well before its half second is up.
      EXPECT_LE(stepsInFlight, 10);
      EXPECT_EQ(enemy->hitId(), shot);
      EXPECT_TRUE(enemy->hit()) << "a bullet's hit counts like a weapon's";
    } else {
      EXPECT_GE(stepsInFlight, 25) << "it flew on until its lifetime ended";
    }
    EXPECT_FALSE(bullet->GetGameObject().ActiveSelf());
    EXPECT_EQ(range.gun->QueuedBullets(), 4);
  }
}

TEST(Bullet, AGunKeepsHittingABigEnemyUntilItDies) {
  GunRange range(40, 0.5f);
  FollowPlayer* big = range.AddEnemy({0, 1, 6});
  big->GetGameObject().SetEulerAngles({0, 180, 0});  // facing the gun: pushed away from it
  big->enemyType = FollowPlayer::EnemyType::BIG;
  big->noOfHitsToKill = 3;
  range.gun->StartShooting();
  range.Step(20);
  EXPECT_FALSE(big->hit()) << "hits that land while it slides back are not counted";
  EXPECT_EQ(big->mode(), FollowPlayer::Mode::SLIDING);
  range.Step(130);
  EXPECT_TRUE(big->hit()) << "its collider stays on, so later bullets still count";
}

TEST(Bullet, EachShotCarriesItsOwnNumber) {
  GunRange range(4, 0.5f);
  range.gun->Shoot({0, 0, 1});
  range.gun->Shoot({0, 0, 1});
  std::vector<int> ids;
  for (Bullet* b : range.Bullets())
    if (b->fired()) ids.push_back(b->hitId);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
}

TEST(Bullet, PastItsLifetimeItRaisesItsEventEveryStepUntilReset) {
  Engine engine;
  engine.Time().fixedDeltaTime = kStep;
  GameObject* object = engine.ActiveScene().Instantiate(*MakeBulletTemplate(0.11f));
  auto* bullet = object->GetComponent<Bullet>();
  int raised = 0;
  bullet->buleltHitEvent.AddListener([&raised](Bullet*) { ++raised; });
  bullet->DoIt({1, 0, 0}, 10.0f);
  EXPECT_TRUE(Approximately(object->Forward(), {1, 0, 0})) << "it faces where it flies";
  for (int i = 0; i < 5; ++i) engine.Frame(kStep);
  EXPECT_EQ(raised, 0) << "0.1 s is not past its lifetime";
  for (int i = 0; i < 4; ++i) engine.Frame(kStep);
  EXPECT_EQ(raised, 4);
  bullet->ResetBullet();
  EXPECT_FALSE(bullet->fired());
  EXPECT_EQ(bullet->elapsedTime, 0.0f);
  for (int i = 0; i < 4; ++i) engine.Frame(kStep);
  EXPECT_EQ(raised, 4);
}

}  // namespace
}  // namespace ink::test
