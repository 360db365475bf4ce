// Which body a collider moves with as bodies come and go and objects change parents: a body takes
// the colliders already below it (static ones included), a removed body hands its colliders to
// the body above or leaves them static, and a re-parented subtree follows its new body.
#include <gtest/gtest.h>

#include "physics_test_scene.hpp"

namespace ink::test {
namespace {

// The colliders whose shapes touch a small ball at `point`.
std::string At(PhysicsScene& s, const glm::vec3& point) {
  return Names(s.World().OverlapSphere(point, 0.05f));
}

struct AdoptCase {
  const char* name;
  int depth;         // levels between the body's object and the collider's
  bool placedFirst;  // a physics step placed the collider (static) before the body came
};

class NewBody : public ::testing::TestWithParam<AdoptCase> {};

TEST_P(NewBody, TakesTheCollidersAlreadyBelowIt) {
  const AdoptCase& c = GetParam();
  PhysicsScene s;
  s.Floor();
  GameObject* root = s.Object("Root", {0.0f, 3.0f, 0.0f});
  GameObject* foot = root;
  for (int level = 1; level <= c.depth; ++level)
    foot = s.Object(level == c.depth ? "Foot" : "Leg", {0.0f, 3.0f - 0.5f * level, 0.0f}, foot);
  foot->SetName("Foot");
  s.Box(foot, {0.5f, 0.2f, 0.5f});
  const glm::vec3 start = foot->Position();
  if (c.placedFirst) {
    s.Steps(1);
    ASSERT_EQ(At(s, start), "Foot");  // static: gravity does not move it
  }
  RigidBody* body = s.Body(root);
  EXPECT_EQ(foot->GetComponent<Collider>()->AttachedRigidbody(), body);
  s.Steps(120);
  // The body fell with the collider as its shape, which came to rest on the floor ...
  EXPECT_NEAR(foot->Position().y, 0.1f, 0.02f);
  EXPECT_EQ(At(s, foot->Position()), "Foot");
  EXPECT_EQ(At(s, start), "");  // ... and left nothing behind
  // Moved by the game, the shape goes along.
  root->SetPosition(root->Position() + glm::vec3(5.0f, 0.0f, 0.0f));
  s.Steps(1);
  EXPECT_EQ(At(s, foot->Position()), "Foot");
}

INSTANTIATE_TEST_SUITE_P(Cases, NewBody,
                         ::testing::Values(AdoptCase{"OnItsObject", 0, false},
                                           AdoptCase{"OnItsObjectPlacedStatic", 0, true},
                                           AdoptCase{"OnAChild", 1, false},
                                           AdoptCase{"OnAChildPlacedStatic", 1, true},
                                           AdoptCase{"TwoLevelsDownPlacedStatic", 2, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A kinematic arm holds a hand; giving the hand a body of its own takes it (and what is below it)
// out of the arm's compound.
TEST(NewBody, UnderAnotherBodyTakesItsPartOfTheCompound) {
  PhysicsScene s;
  s.Floor();
  GameObject* arm = s.Object("Arm", {0.0f, 3.0f, 0.0f});
  s.Box(arm, {0.4f, 0.4f, 0.4f});
  s.Body(arm, /*kinematic=*/true);
  GameObject* hand = s.Object("Hand", {0.0f, 2.5f, 0.0f}, arm);
  s.Box(hand, {0.2f, 0.2f, 0.2f});
  GameObject* finger = s.Object("Finger", {0.0f, 2.3f, 0.0f}, hand);
  s.Box(finger, {0.2f, 0.2f, 0.2f});
  s.Steps(1);
  ASSERT_EQ(At(s, {0.0f, 2.5f, 0.0f}), "Hand");
  RigidBody* handBody = s.Body(hand);
  s.Steps(120);
  EXPECT_NEAR(finger->Position().y, 0.1f, 0.02f);  // hand and finger fell as one body
  EXPECT_NEAR(hand->Position().y, 0.3f, 0.02f);
  EXPECT_EQ(At(s, {0.0f, 3.0f, 0.0f}), "Arm");
  EXPECT_EQ(At(s, {0.0f, 2.5f, 0.0f}), "");  // the arm's compound let go of the hand
  EXPECT_EQ(finger->GetComponent<Collider>()->AttachedRigidbody(), handBody);
}

struct RemoveCase {
  const char* name;
  bool bodyAbove;  // the removed body hangs under another body
};

class RemovedBody : public ::testing::TestWithParam<RemoveCase> {};

// A limb cube with a trigger sensor at its side loses its own body while held under a torso cube.
// (A static collider follows its object when the game moves it; where a shape comes to rest shows
// which body it belongs to.)
TEST_P(RemovedBody, HandsItsCollidersToTheBodyAboveOrLeavesThemStatic) {
  const RemoveCase& c = GetParam();
  PhysicsScene s;
  s.Floor();
  GameObject* torso = s.Object("Torso", {0.0f, 3.0f, 0.0f});
  s.Box(torso, {0.6f, 0.6f, 0.6f});
  RigidBody* torsoBody = c.bodyAbove ? s.Body(torso, /*kinematic=*/true) : nullptr;
  GameObject* limb = s.Object("Limb", {0.0f, 2.4f, 0.0f}, torso);
  s.Box(limb, {0.6f, 0.6f, 0.6f});
  RigidBody* limbBody = s.Body(limb, false, /*gravity=*/false);
  GameObject* sensor = s.Object("Sensor", {0.5f, 2.4f, 0.0f}, limb);
  s.Sphere(sensor, 0.2f, /*trigger=*/true);
  s.Steps(1);
  ASSERT_EQ(At(s, {0.5f, 2.4f, 0.0f}), "Sensor");
  s.GetEngine().DestroyNow(limbBody);
  if (torsoBody != nullptr) torsoBody->SetKinematic(false);
  s.Steps(150);
  EXPECT_EQ(limb->GetComponent<Collider>()->AttachedRigidbody(), torsoBody);
  // Fell as one with the torso and landed on the limb, or stayed where it was.
  const float limbY = c.bodyAbove ? 0.3f : 2.4f;
  EXPECT_NEAR(limb->Position().y, limbY, 0.02f);
  EXPECT_NEAR(torso->Position().y, limbY + 0.6f, 0.02f);
  EXPECT_EQ(At(s, limb->Position()), "Limb");
  EXPECT_EQ(At(s, sensor->Position()), "Sensor");
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovedBody,
                         ::testing::Values(RemoveCase{"ToTheBodyAbove", true},
                                           RemoveCase{"ToStatic", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A static crate standing on a base is put on a held carrier, which is then let go: crate and
// base both fall with it, though only the crate changed parents.
TEST(Reparented, SubtreeJoinsItsNewBody) {
  PhysicsScene s;
  s.Floor();
  GameObject* carrier = s.Object("Carrier", {0.0f, 3.0f, 0.0f});
  s.Box(carrier, {1.0f, 1.0f, 1.0f});
  RigidBody* body = s.Body(carrier, /*kinematic=*/true);
  GameObject* crate = s.Object("Crate", {0.0f, 1.5f, 0.0f});
  s.Box(crate, {1.0f, 1.0f, 1.0f});
  GameObject* base = s.Object("Base", {0.0f, 0.8f, 0.0f}, crate);
  s.Box(base, {1.0f, 0.4f, 1.0f});
  s.Steps(1);
  crate->SetParent(carrier);
  body->SetKinematic(false);
  s.Steps(150);
  EXPECT_NEAR(base->Position().y, 0.2f, 0.02f);  // the compound rests on the base
  EXPECT_NEAR(crate->Position().y, 0.9f, 0.02f);
  EXPECT_NEAR(carrier->Position().y, 2.4f, 0.02f);
}

}  // namespace
}  // namespace ink::test
