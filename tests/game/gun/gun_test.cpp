// The gun's pool and firing routine: bullets made once, a shot every other physics step along
// the barrel, nothing fired from an empty pool or along a broken direction, one routine however
// often it is started, and the hand target it gives the carrier's rig.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "gun_test_scene.hpp"
#include "src/gun/make_hand_look_at_something.hpp"

namespace ink::test {
namespace {

// Runs guns in a small scene, one 0.02 s frame at a time, and judges them by the bullets still
// queued, the bullets in flight and the lines logged. With bullets available, the routine fires on
// the first, third, fifth step and so on after StartShooting, and the expected counts rest on
// that. A bullet leaves the queue when shot and returns after its lifetime, so the lifetime given
// to GunRange decides whether the number in flight equals the number of shots.
TEST(Gun, MakesItsWholePoolOnceInactiveAndUnparented) {
  GunRange range(12);
  const std::vector<Bullet*> bullets = range.Bullets();
  ASSERT_EQ(bullets.size(), 12u);
  EXPECT_EQ(range.gun->QueuedBullets(), 12);
  for (Bullet* bullet : bullets) {
    EXPECT_FALSE(bullet->GetGameObject().ActiveSelf());
    EXPECT_EQ(bullet->GetGameObject().Parent(), nullptr);
    EXPECT_FALSE(bullet->fired());
  }
  range.gun->StartShooting();
  // 20 steps make 10 shots, so the pool of 12 does not run dry.
  range.Step(20);
  EXPECT_EQ(range.Bullets().size(), 12u) << "firing makes no new bullets";
  range.gun->LoadBullets();
  range.Step();
  EXPECT_EQ(range.Bullets().size(), 12u) << "loading again replaces the pool";
  // The routine is still running and may fire during the step after the reload, so the sum is
  // checked and not the queue alone.
  EXPECT_EQ(range.gun->QueuedBullets() + range.InFlight(), 12);
}

TEST(Gun, FiresEveryOtherStepAlongTheBarrelFromTheMuzzle) {
  GunRange range(100, 10.0f);  // bullets outlive the test: every shot stays in flight
  range.barrel->SetEulerAngles({0, 90, 0});
  range.gun->StartShooting();
  EXPECT_EQ(range.InFlight(), 0) << "the first pass only starts the clock";
  range.Step(1);
  ASSERT_EQ(range.InFlight(), 1);
  Bullet* first = nullptr;
  for (Bullet* b : range.Bullets())
    if (b->fired()) first = b;
  EXPECT_TRUE(Approximately(first->dir, range.barrel->Forward()));
  EXPECT_EQ(first->BulletForce, range.gun->BulletSpeed);
  EXPECT_EQ(first->gun.Get(), range.gun);
  EXPECT_LT(first->hitId, 0) << "numbered apart from the player's throws";
  range.Step(49);
  // Shots fall on steps 1, 3, 5 up to 49.
  EXPECT_EQ(range.InFlight(), 25) << "25 shots a second at 50 steps a second";
  // It flies along the barrel's forward (+x here) at the gun's speed, starting at the muzzle.
  const glm::vec3 velocity = first->rb->Velocity();
  EXPECT_NEAR(velocity.x, 50.0f, 1e-3f);
  EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
  // The muzzle's 0.5 offset points along +x once the barrel is turned. The first bullet then flies
  // 49 more steps of 1 unit each, so it should be near 49.5, give or take half a step.
  EXPECT_NEAR(first->GetGameObject().Position().x, 0.5f + 50.0f * kStep * 49, 0.5f);
}

TEST(Gun, StartingTwiceKeepsOneRoutineAndStoppingLeavesItIdle) {
  GunRange range(100, 10.0f);
  range.gun->StartShooting();
  range.gun->StartShooting();
  range.Step(10);
  // A second routine running alongside would have doubled this to 10.
  EXPECT_EQ(range.InFlight(), 5);
  range.gun->StopShooting();
  EXPECT_FALSE(range.gun->shootCor);
  range.Step(10);
  EXPECT_EQ(range.InFlight(), 5);
  range.gun->StopShooting();  // stopping an idle gun is harmless
  range.gun->StartShooting();
  range.Step(10);
  EXPECT_GT(range.InFlight(), 5);
}

TEST(Gun, AnEmptyPoolSkipsShotsUntilBulletsComeBack) {
  // A lifetime of 0.1 s is five steps, so two bullets cannot keep up with a shot every other step.
  GunRange range(2, 0.1f);
  int done = 0;
  for (Bullet* b : range.Bullets()) b->buleltHitEvent.AddListener([&done](Bullet*) { ++done; });
  range.gun->StartShooting();
  // The shots on steps 1 and 3 empty the pool, and neither bullet has outlived its time by step 4.
  range.Step(4);
  EXPECT_EQ(range.gun->QueuedBullets(), 0);
  EXPECT_EQ(range.InFlight(), 2);
  range.Step(46);
  EXPECT_GT(done, 2) << "the two bullets went out again once back";
  // 50 steps offer 25 chances to shoot, so fewer returns than that show that some were missed.
  EXPECT_LT(done, 25) << "shots were skipped while both were out";
  range.gun->StopShooting();
  // 0.2 s is twice the lifetime, enough for a bullet fired just before the stop to come back.
  range.Step(10);
  EXPECT_EQ(range.gun->QueuedBullets(), 2);
  EXPECT_EQ(range.InFlight(), 0);
  for (Bullet* b : range.Bullets()) EXPECT_FALSE(b->GetGameObject().ActiveSelf());
}

TEST(Gun, ABrokenDirectionOrAMissingPartFiresNothingAndSaysSoOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    glm::vec3 dir;
    bool removeMuzzle;
    const char* warning;
  };
  for (const Case& c : {Case{"zero", {0, 0, 0}, false, "zero or NaN direction"},
                        Case{"NaN", {nan, 0, 1}, false, "zero or NaN direction"},
                        Case{"infinite",
                             {0, std::numeric_limits<float>::infinity(), 0},
                             false,
                             "zero or NaN direction"},
                        Case{"no muzzle", {0, 0, 1}, true, "no muzzle"}}) {
    SCOPED_TRACE(c.name);
    GunRange range(4);
    // Cleared only after GunRange has filled the pool, so the missing muzzle is the one thing that
    // can stop the shot.
    if (c.removeMuzzle) range.gun->WhereTheFlash = nullptr;
    LogCapture log(range.engine.GetLog());
    range.engine.GetLog().SetQuiet(true);
    range.gun->Shoot(c.dir);
    // The second call is there to show that the warning is not repeated.
    range.gun->Shoot(c.dir);
    range.Step(2);
    // A refused shot must not use up a bullet, so all four are still queued.
    EXPECT_EQ(range.gun->QueuedBullets(), 4);
    EXPECT_EQ(range.InFlight(), 0);
    EXPECT_EQ(log.Count(c.warning), 1);
  }
}

TEST(Gun, AGunWithoutATemplateWarnsOnceAndStaysEmpty) {
  Engine engine;
  LogCapture log(engine.GetLog());
  engine.GetLog().SetQuiet(true);
  GameObject* carrier = engine.ActiveScene().CreateObject("Gunner");
  Gun* gun = carrier->AddComponent<Gun>();
  // The other two parts are set, which leaves the template as the only thing missing.
  gun->TheActualGun = carrier;
  gun->WhereTheFlash = carrier;
  engine.Frame(kStep);
  gun->StartShooting();
  for (int i = 0; i < 5; ++i) engine.Frame(kStep);
  EXPECT_EQ(gun->QueuedBullets(), 0);
  EXPECT_EQ(log.Count("Gun on \"Gunner\": no bullet template"), 1);
}

TEST(Gun, PointAtAndIdleSetAndClearTheGunHandOnly) {
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "right hand" : "left hand");
    GunRange range(1);
    auto* rig = range.carrier->AddComponent<MakeHandLookAtSomething>();
    GameObject* other = range.scene.CreateObject("Other");
    range.gun->makeHand = rig;
    // When LOR is true the gun drives Tmin, otherwise TminL. The other field holds a different
    // object, so a write to the wrong hand would show.
    range.gun->LOR = right;
    (right ? rig->TminL : rig->Tmin) = other;  // the other hand's target is left alone
    GameObject* grip = range.scene.CreateObject("Grip");
    range.gun->PointAt(grip);
    EXPECT_EQ((right ? rig->Tmin : rig->TminL).Get(), grip);
    range.gun->Idle();
    EXPECT_FALSE(right ? rig->Tmin : rig->TminL);
    // Pointed again because Idle has already cleared the target, and the next call has to be seen
    // clearing it by itself.
    range.gun->PointAt(grip);
    range.gun->DoSomethingWithColliders({});
    EXPECT_FALSE(right ? rig->Tmin : rig->TminL);
    EXPECT_EQ((right ? rig->TminL : rig->Tmin).Get(), other);
  }
}

TEST(Gun, ItsBulletsGoWithIt) {
  GunRange range(6, 10.0f);
  range.gun->StartShooting();
  // Five steps put three of the six bullets in flight, so both flying and queued ones are present
  // when the carrier is destroyed.
  range.Step(5);
  ASSERT_GT(range.InFlight(), 0);
  range.scene.Destroy(range.carrier);
  range.Step(3);
  // Bullets have no parent, so they would not go with the carrier as its children would; the gun
  // has to remove them.
  EXPECT_TRUE(range.Bullets().empty());
  EXPECT_TRUE(range.scene.FindObjectsOfType<Bullet>(true).empty());
}

}  // namespace
}  // namespace ink::test
