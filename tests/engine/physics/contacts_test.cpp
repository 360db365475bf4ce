// Collision and trigger hooks: once per beginning contact, to both sides, and safe when a side
// disappears in the middle of a contact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "physics_test_scene.hpp"

namespace ink::test {
namespace {

TEST(Contacts, CollisionEnterOnceToBothSidesWithOtherSideData) {
  PhysicsScene s;
  GameObject* floor = s.Floor();
  auto* floorProbe = floor->AddComponent<ContactProbe>();
  GameObject* ball = s.Object("Ball", {0.0f, 2.0f, 0.0f});
  s.Sphere(ball, 0.25f);
  s.Body(ball);
  auto* ballProbe = ball->AddComponent<ContactProbe>();

  s.Steps(150);  // falls, lands, settles and comes to rest

  ASSERT_EQ(ballProbe->hits.size(), 1u);
  ASSERT_EQ(floorProbe->hits.size(), 1u);
  const auto& onBall = ballProbe->hits[0];
  const auto& onFloor = floorProbe->hits[0];
  EXPECT_EQ(onBall.other, "Floor");
  EXPECT_EQ(onBall.otherBody, "");  // the floor is static
  EXPECT_EQ(onFloor.other, "Ball");
  EXPECT_EQ(onFloor.otherBody, "Ball");
  // Dropped from 1.75 m: about 5.9 m/s when it lands; the other side minus this side.
  EXPECT_NEAR(onBall.relativeVelocity.y, 5.86f, 0.25f);
  EXPECT_NEAR(onFloor.relativeVelocity.y, -5.86f, 0.25f);
  ASSERT_FALSE(onBall.contacts.empty());
  ASSERT_FALSE(onFloor.contacts.empty());
  // Normals point from the other side towards the receiver; points lie on the other surface.
  EXPECT_NEAR(onBall.contacts[0].normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(onFloor.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(onBall.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_LE(onBall.contacts[0].separation, 0.0f);
  EXPECT_NEAR(ball->Position().y, 0.25f, 0.02f);
}

TEST(Contacts, EachBeginningIsReportedAgain) {
  PhysicsScene s;
  s.Floor();
  GameObject* ball = s.Object("Ball", {0.0f, 1.0f, 0.0f});
  s.Sphere(ball, 0.25f);
  RigidBody* body = s.Body(ball);
  auto* probe = ball->AddComponent<ContactProbe>();
  s.Steps(60);
  ASSERT_EQ(probe->Count("Floor", false), 1);
  body->SetVelocity({0.0f, 5.0f, 0.0f});  // thrown up again: a second landing
  s.Steps(90);
  EXPECT_EQ(probe->Count("Floor", false), 2);
}

// A mover enters a static target; every case must tell both sides exactly once.
struct TriggerCase {
  const char* name;
  bool moverKinematic;
  bool moverIsTrigger;
  bool targetIsTrigger;
};

class TriggerEnter : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerEnter, ReportedOnceToBothSides) {
  const TriggerCase& c = GetParam();
  PhysicsScene s;
  GameObject* target = s.Object("Target", {0.0f, 0.0f, 0.0f});
  s.Box(target, {1.0f, 1.0f, 1.0f}, c.targetIsTrigger);
  auto* targetProbe = target->AddComponent<ContactProbe>();
  GameObject* mover = s.Object("Mover", {-3.0f, 0.0f, 0.0f});
  s.Box(mover, {0.5f, 0.5f, 0.5f}, c.moverIsTrigger);
  s.Body(mover, c.moverKinematic, /*gravity=*/false);
  auto* moverProbe = mover->AddComponent<ContactProbe>();
  if (!c.moverKinematic) mover->GetComponent<RigidBody>()->SetVelocity({3.0f, 0.0f, 0.0f});

  for (int i = 0; i < 60; ++i) {  // 1.2 s at 3 m/s: from x = -3 to about x = 0.6
    if (c.moverKinematic) mover->SetPosition(mover->Position() + glm::vec3(0.06f, 0.0f, 0.0f));
    s.Steps(1);
  }

  EXPECT_EQ(moverProbe->Count("Target", true), 1);
  ASSERT_EQ(targetProbe->Count("Mover", true), 1);
  EXPECT_EQ(targetProbe->hits[0].otherBody, "Mover");
  EXPECT_EQ(moverProbe->hits.size(), 1u);  // no collision hooks for trigger contacts
  EXPECT_EQ(targetProbe->hits.size(), 1u);
  EXPECT_GT(mover->Position().x, 0.0f);  // passed through: triggers do not push
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerEnter,
    ::testing::Values(TriggerCase{"DynamicIntoTrigger", false, false, true},
                      TriggerCase{"KinematicIntoTrigger", true, false, true},
                      TriggerCase{"KinematicTriggerOntoStatic", true, true, false},
                      TriggerCase{"DynamicTriggerOntoStatic", false, true, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A trigger deep inside a body (a held weapon in the character's trigger) stays entered however
// deep it goes, and coming back after leaving is a new entry, also when it only left the shape
// and not its bounds (the box is turned 45 degrees: its corners reach past the path). A sphere
// takes the general overlap test, a capsule (the character's trigger) the closed form against
// boxes; across the path both are the same circle.
class TriggerShape : public ::testing::TestWithParam<bool> {};

TEST_P(TriggerShape, DeepInsideStaysEnteredAndReentersAfterLeaving) {
  PhysicsScene s;
  GameObject* target = s.Object("Target", {0.0f, 0.0f, 0.0f});
  target->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
  s.Box(target, {2.0f, 2.0f, 2.0f});
  s.Body(target, /*kinematic=*/true);
  auto* targetProbe = target->AddComponent<ContactProbe>();
  GameObject* mover = s.Object("Mover", {-3.0f, 1.0f, 0.0f});
  if (GetParam()) {
    auto* capsule = mover->AddComponent<CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 1.0f;
    capsule->direction = 2;  // across the path
    capsule->isTrigger = true;
  } else {
    s.Sphere(mover, 0.25f, /*trigger=*/true);
  }
  s.Body(mover, /*kinematic=*/true);
  auto* moverProbe = mover->AddComponent<ContactProbe>();

  auto moveTo = [&](float x) {
    while (std::abs(mover->Position().x - x) > 1e-3f) {
      const float dx = std::clamp(x - mover->Position().x, -0.1f, 0.1f);
      mover->SetPosition(mover->Position() + glm::vec3(dx, 0.0f, 0.0f));
      s.Steps(1);
    }
    s.Steps(10);
  };
  moveTo(0.0f);  // inside, the centre well within the box, held there
  EXPECT_EQ(moverProbe->Count("Target", true), 1);
  EXPECT_EQ(targetProbe->Count("Mover", true), 1);
  moveTo(1.0f);  // out of the box (0.16 from its face), within its bounds
  moveTo(0.0f);  // and back in
  EXPECT_EQ(moverProbe->Count("Target", true), 2);
  EXPECT_EQ(targetProbe->Count("Mover", true), 2);
  moveTo(3.0f);  // well away, and back: a third entry
  moveTo(0.0f);
  EXPECT_EQ(moverProbe->Count("Target", true), 3);
}

INSTANTIATE_TEST_SUITE_P(Contacts, TriggerShape, ::testing::Values(false, true),
                         [](const auto& shape) { return shape.param ? "Capsule" : "Sphere"; });

TEST(Contacts, KinematicMeetsNothingButTriggersAndDynamics) {
  PhysicsScene s;
  GameObject* wall = s.Object("Wall", {0.0f, 0.0f, 0.0f});
  s.Box(wall, {1.0f, 1.0f, 1.0f});
  auto* wallProbe = wall->AddComponent<ContactProbe>();
  GameObject* mover = s.Object("Mover", {-2.0f, 0.0f, 0.0f});
  s.Box(mover, {0.5f, 0.5f, 0.5f});
  s.Body(mover, /*kinematic=*/true);
  for (int i = 0; i < 40; ++i) {
    mover->SetPosition(mover->Position() + glm::vec3(0.05f, 0.0f, 0.0f));
    s.Steps(1);
  }
  EXPECT_TRUE(wallProbe->hits.empty());  // kinematic against static: no contact at all
}

// Hooks that make their own contact vanish at once (disable, destroy now) or at the end of the
// frame.
class Vanisher : public Component {
 public:
  enum class Action {
    DisableOwnCollider,
    DestroyOther,
    DestroySelf,
    DestroyOtherNow,
    DestroySelfNow
  } action;
  int* calls = nullptr;  // outlives the component, which may destroy itself
  void OnCollisionEnter(const Collision& c) override {
    if (c.gameObject->Name() != "B") return;
    ++*calls;
    switch (action) {
      case Action::DisableOwnCollider:
        GetComponent<Collider>()->SetEnabled(false);
        break;
      case Action::DestroyOther:
        GetScene().Destroy(c.gameObject);
        break;
      case Action::DestroySelf:
        GetScene().Destroy(&GetGameObject());
        break;
      case Action::DestroyOtherNow:
        GetEngine().DestroyNow(c.gameObject);
        break;
      case Action::DestroySelfNow:
        GetEngine().DestroyNow(&GetGameObject());  // frees this component: touch nothing after
        break;
    }
  }
};

class VanishMidContact : public ::testing::TestWithParam<Vanisher::Action> {};

TEST_P(VanishMidContact, BothSidesHearOfItAndTheWorldGoesOn) {
  PhysicsScene s;
  s.Floor();
  GameObject* a = s.Object("A", {0.0f, 2.0f, 0.0f});
  s.Box(a, {1.0f, 1.0f, 1.0f});
  s.Body(a, false, /*gravity=*/false)->SetVelocity({4.0f, 0.0f, 0.0f});
  auto* vanisher = a->AddComponent<Vanisher>();
  vanisher->action = GetParam();
  int calls = 0;
  vanisher->calls = &calls;
  GameObject* b = s.Object("B", {3.0f, 2.0f, 0.0f});
  s.Box(b, {1.0f, 1.0f, 1.0f});
  s.Body(b, false, /*gravity=*/false);
  std::vector<ContactProbe::Hit> heardByB;
  b->AddComponent<ContactProbe>()->sink = &heardByB;
  s.Steps(40);
  EXPECT_EQ(calls, 1);
  // The contact began, so the second side hears of it even if the first side vanished; not
  // when one side no longer exists.
  const bool sideGone = GetParam() == Vanisher::Action::DestroyOtherNow ||
                        GetParam() == Vanisher::Action::DestroySelfNow;
  EXPECT_EQ(ContactProbe::CountIn(heardByB, "A", false), sideGone ? 0 : 1);
  // The world goes on: a newcomer lands and is told once.
  GameObject* c = s.Object("C", {-5.0f, 1.0f, 0.0f});
  s.Box(c, {0.5f, 0.5f, 0.5f});
  s.Body(c);
  auto* landing = c->AddComponent<ContactProbe>();
  s.Steps(60);
  EXPECT_EQ(landing->Count("Floor", false), 1);
}

INSTANTIATE_TEST_SUITE_P(Actions, VanishMidContact,
                         ::testing::Values(Vanisher::Action::DisableOwnCollider,
                                           Vanisher::Action::DestroyOther,
                                           Vanisher::Action::DestroySelf,
                                           Vanisher::Action::DestroyOtherNow,
                                           Vanisher::Action::DestroySelfNow));

TEST(Contacts, DestroyingTheGroundWakesWhatRestsOnIt) {
  PhysicsScene s;
  GameObject* floor = s.Floor();
  GameObject* box = s.Object("Box", {0.0f, 0.5f, 0.0f});
  s.Box(box, {1.0f, 1.0f, 1.0f});
  RigidBody* body = s.Body(box);
  auto* probe = box->AddComponent<ContactProbe>();
  s.Steps(120);
  ASSERT_TRUE(body->IsSleeping());
  s.GetScene().Destroy(floor);
  s.Steps(30);
  EXPECT_LT(box->Position().y, 0.0f);  // nothing holds it any more
  GameObject* net = s.Object("Net", {0.0f, -10.0f, 0.0f});
  s.Box(net, {20.0f, 1.0f, 20.0f});
  s.Steps(90);
  EXPECT_EQ(probe->Count("Floor", false), 1);
  EXPECT_EQ(probe->Count("Net", false), 1);
}

TEST(Contacts, ChildColliderReportsToItsObjectAndToTheBody) {
  PhysicsScene s;
  s.Floor();
  GameObject* root = s.Object("Root", {0.0f, 1.0f, 0.0f});
  s.Body(root);
  auto* rootProbe = root->AddComponent<ContactProbe>();
  GameObject* foot = s.Object("Foot", {0.0f, 0.5f, 0.0f}, root);
  foot->SetLocalPosition({0.0f, -0.5f, 0.0f});
  s.Box(foot, {0.5f, 0.2f, 0.5f});
  auto* footProbe = foot->AddComponent<ContactProbe>();
  s.Steps(90);
  EXPECT_EQ(footProbe->Count("Floor", false), 1);
  EXPECT_EQ(rootProbe->Count("Floor", false), 1);
  EXPECT_NEAR(foot->Position().y, 0.1f, 0.02f);  // the compound rests on its child box
  EXPECT_EQ(foot->GetComponent<Collider>()->AttachedRigidbody(), root->GetComponent<RigidBody>());
}

}  // namespace
}  // namespace ink::test
