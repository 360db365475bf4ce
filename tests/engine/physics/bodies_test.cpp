// Rigid bodies: continuous detection, kinematic following, constraints, the angular-velocity
// cap, force modes, explosions, kinematic/dynamic switching, sleeping, mesh hulls and joints.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/log.hpp"
#include "engine/geometry/convex_hull.hpp"
#include "physics_test_scene.hpp"

namespace ink::test {
namespace {

class FastBody : public ::testing::TestWithParam<CollisionDetectionMode> {};

TEST_P(FastBody, ThinWallStopsItOnlyWithContinuousDetection) {
  const bool continuous = GetParam() == CollisionDetectionMode::Continuous;
  PhysicsScene s;
  GameObject* wall = s.Object("Wall", {5.0f, 0.0f, 0.0f});
  s.Box(wall, {0.01f, 4.0f, 4.0f});
  // Starts off the 1 m grid of its steps, so no step ends inside the wall.
  GameObject* bullet = s.Object("Bullet", {0.37f, 0.0f, 0.0f});
  s.Sphere(bullet, 0.1f);
  RigidBody* body = s.Body(bullet, false, /*gravity=*/false);
  body->collisionDetection = GetParam();
  body->SetVelocity({50.0f, 0.0f, 0.0f});  // 1 m per step: 100 times the wall's thickness
  auto* probe = bullet->AddComponent<ContactProbe>();
  s.Steps(20);
  if (continuous) {
    EXPECT_LT(bullet->Position().x, 5.0f);
    EXPECT_EQ(probe->Count("Wall", false), 1);
  } else {
    EXPECT_GT(bullet->Position().x, 10.0f);  // tunnelled straight through
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FastBody,
                         ::testing::Values(CollisionDetectionMode::Discrete,
                                           CollisionDetectionMode::Continuous));

TEST(Kinematic, ChildOfAMovingObjectFollowsAndCarriesItsVelocity) {
  PhysicsScene s;
  GameObject* hand = s.Object("Hand", {0.0f, 1.0f, 0.0f});
  GameObject* weapon = s.Object("Weapon", {0.0f, 1.0f, 1.0f}, hand);
  s.Box(weapon, {0.2f, 0.2f, 1.0f});
  RigidBody* body = s.Body(weapon, /*kinematic=*/true);
  GameObject* ball = s.Object("Ball", {4.0f, 1.0f, 1.0f});
  s.Sphere(ball, 0.25f);
  s.Body(ball, false, /*gravity=*/false);
  auto* probe = ball->AddComponent<ContactProbe>();
  for (int i = 0; i < 50; ++i) {  // the hand sweeps along +x at 5 m/s
    hand->SetPosition(hand->Position() + glm::vec3(0.1f, 0.0f, 0.0f));
    s.Steps(1);
    if (i == 10) {
      EXPECT_NEAR(body->Velocity().x, 5.0f, 0.05f);
    }
  }
  // The weapon is where its parent put it, in the physics world too ...
  EXPECT_EQ(Names(s.World().OverlapSphere({5.0f, 1.0f, 1.0f}, 0.05f)), "Weapon");
  EXPECT_TRUE(s.World().OverlapSphere({0.0f, 1.0f, 1.0f}, 0.05f).empty());
  // ... and it swept the ball ahead of it.
  EXPECT_EQ(probe->Count("Weapon", false), 1);
  EXPECT_GT(ball->Position().x, 5.2f);
}

struct SpinCase {
  const char* name;
  int constraints;
  float maxAngularVelocity;
  glm::vec3 spin;
  glm::vec3 expected;  // angular velocity after one step
};

class Spin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spin, ConstraintsAndTheCapShapeTheAngularVelocity) {
  const SpinCase& c = GetParam();
  PhysicsScene s;
  GameObject* box = s.Object("Box", {0.0f, 5.0f, 0.0f});
  s.Box(box, {1.0f, 1.0f, 1.0f});
  RigidBody* body = s.Body(box, false, /*gravity=*/false);
  body->constraints = c.constraints;
  body->maxAngularVelocity = c.maxAngularVelocity;
  body->angularDrag = 0.0f;
  s.Steps(1);
  body->SetAngularVelocity(c.spin);
  s.Steps(1);
  const glm::vec3 w = body->AngularVelocity();
  EXPECT_NEAR(w.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(w.y, c.expected.y, 1e-3f);
  EXPECT_NEAR(w.z, c.expected.z, 1e-3f);
  s.Steps(30);
  if (c.constraints & kFreezeRotationX) {
    // Only turned about y: the box's up axis still points up.
    EXPECT_NEAR(box->Up().y, 1.0f, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Spin,
    ::testing::Values(
        SpinCase{"FreeBelowCap", kFreezeNone, 7.0f, {1, 2, 3}, {1, 2, 3}},
        SpinCase{"DefaultCap", kFreezeNone, 7.0f, {0, 50, 0}, {0, 7, 0}},
        SpinCase{"CapKeepsDirection", kFreezeNone, 7.0f, {30, 0, 40}, {4.2f, 0, 5.6f}},
        SpinCase{"RaisedCap", kFreezeNone, 20.0f, {0, 50, 0}, {0, 20, 0}},
        SpinCase{"FrozenXZ", kFreezeRotationX | kFreezeRotationZ, 7.0f, {3, 2, 3}, {0, 2, 0}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedSpeed;  // after one step, pushing 4 units on a 2 kg body
};

class Forces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(Forces, ModesScaleByMassAndStep) {
  PhysicsScene s;
  GameObject* box = s.Object("Box", {0.0f, 5.0f, 0.0f});
  s.Box(box, {1.0f, 1.0f, 1.0f});
  RigidBody* body = s.Body(box, false, /*gravity=*/false);
  body->mass = 2.0f;
  s.Steps(1);
  body->AddForce({4.0f, 0.0f, 0.0f}, GetParam().mode);
  s.Steps(1);
  EXPECT_NEAR(body->Velocity().x, GetParam().expectedSpeed, 1e-4f);
  s.Steps(1);  // forces last one step only
  EXPECT_NEAR(body->Velocity().x, GetParam().expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Forces,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.04f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 0.08f},
                      ForceCase{"Impulse", ForceMode::Impulse, 2.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 4.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class Torques : public ::testing::TestWithParam<ForceCase> {};

// A 1 kg unit cube turns six times as fast as the torque about any axis (inertia 1/6).
TEST_P(Torques, ModesScaleByInertiaAndStep) {
  PhysicsScene s;
  GameObject* box = s.Object("Box", {0.0f, 5.0f, 0.0f});
  s.Box(box, {1.0f, 1.0f, 1.0f});
  RigidBody* body = s.Body(box, false, /*gravity=*/false);
  body->angularDrag = 0.0f;
  s.Steps(1);
  body->AddTorque({0.0f, 0.0f, 0.5f}, GetParam().mode);
  s.Steps(1);
  EXPECT_NEAR(body->AngularVelocity().z, GetParam().expectedSpeed, 1e-4f);
  EXPECT_NEAR(glm::length(glm::vec2(body->AngularVelocity())), 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Torques,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.06f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 0.01f},
                      ForceCase{"Impulse", ForceMode::Impulse, 3.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 0.5f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Forces, OffCentrePushAlsoTurns) {
  PhysicsScene s;
  GameObject* box = s.Object("Box", {0.0f, 5.0f, 0.0f});
  s.Box(box, {1.0f, 1.0f, 1.0f});
  RigidBody* body = s.Body(box, false, /*gravity=*/false);
  s.Steps(1);
  // Pushing +x at the top edge: moves along +x and turns about -z.
  body->AddForceAtPosition({1.0f, 0.0f, 0.0f}, {0.0f, 5.5f, 0.0f}, ForceMode::Impulse);
  EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(body->AngularVelocity().z, -3.0f, 1e-4f);
}

TEST(Gravity, WorldSettingAndPerBodyFlag) {
  PhysicsScene s;
  s.World().settings.gravity = {0.0f, -2.0f, 0.0f};
  GameObject* falling = s.Object("Falling", {0.0f, 5.0f, 0.0f});
  s.Box(falling, {1.0f, 1.0f, 1.0f});
  RigidBody* a = s.Body(falling);
  GameObject* floating = s.Object("Floating", {3.0f, 5.0f, 0.0f});
  s.Box(floating, {1.0f, 1.0f, 1.0f});
  RigidBody* b = s.Body(floating, false, /*gravity=*/false);
  s.Steps(10);
  EXPECT_NEAR(a->Velocity().y, -0.4f, 1e-4f);
  EXPECT_EQ(b->Velocity(), glm::vec3(0.0f));
  b->useGravity = true;
  s.Steps(10);
  EXPECT_NEAR(b->Velocity().y, -0.4f, 1e-4f);
}

TEST(Explosion, FallsOffWithDistanceLiftsAndWakesSleepers) {
  PhysicsScene s;
  s.Floor();
  std::vector<RigidBody*> bodies;
  for (float x : {1.0f, 2.0f, 4.0f, 6.0f}) {
    GameObject* crate = s.Object("Crate", {x, 0.25f, 0.0f});
    s.Box(crate, {0.5f, 0.5f, 0.5f});
    bodies.push_back(s.Body(crate));
  }
  s.Steps(150);
  for (RigidBody* b : bodies) ASSERT_TRUE(b->IsSleeping());
  for (RigidBody* b : bodies)
    b->AddExplosionForce(10.0f, {0.0f, 0.25f, 0.0f}, 5.0f, 1.0f, ForceMode::Impulse);
  // Mass 1: the impulse is the velocity. Fall-off 1 - d/r along a direction from 1 m below.
  for (size_t i = 0; i < 3; ++i) {
    const float d = bodies[i]->WorldCenterOfMass().x;
    const glm::vec3 v = bodies[i]->Velocity();
    EXPECT_FALSE(bodies[i]->IsSleeping());
    EXPECT_NEAR(glm::length(v), 10.0f * (1.0f - d / 5.0f), 1e-3f);
    EXPECT_NEAR(v.y / v.x, 1.0f / d, 1e-3f);  // lifted
  }
  EXPECT_EQ(bodies[3]->Velocity(), glm::vec3(0.0f));  // out of reach
  EXPECT_TRUE(bodies[3]->IsSleeping());
}

// Bones of a limp body: each a body of its own, nested in the hierarchy.
TEST(NestedBodies, EachFallsByItselfWhateverTheOrderTheyWereMade) {
  PhysicsScene s;
  s.Floor();
  GameObject* parent = s.Object("Parent", {0.0f, 5.0f, 0.0f});
  GameObject* child = s.Object("Child", {3.0f, 8.0f, 0.0f}, parent);
  s.Box(child, {1.0f, 1.0f, 1.0f});
  s.Body(child);  // the child's body first
  s.Box(parent, {1.0f, 1.0f, 1.0f});
  s.Body(parent);
  s.Steps(30);  // still falling freely, side by side
  EXPECT_NEAR(child->Position().y - parent->Position().y, 3.0f, 1e-3f);
  EXPECT_NEAR(child->Position().x, 3.0f, 1e-3f);
  s.Steps(150);
  EXPECT_NEAR(parent->Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(child->Position().y, 0.5f, 0.02f);
}

TEST(Kinematic, SwitchingBothWaysStopsAndRestartsSimulation) {
  PhysicsScene s;
  s.Floor();
  GameObject* box = s.Object("Box", {0.0f, 10.0f, 0.0f});
  s.Box(box, {1.0f, 1.0f, 1.0f});
  RigidBody* body = s.Body(box);
  s.Steps(25);  // falling
  const float heldAt = box->Position().y;
  ASSERT_LT(heldAt, 9.0f);
  body->SetKinematic(true);
  s.Steps(25);
  EXPECT_FLOAT_EQ(box->Position().y, heldAt);  // held still, no gravity
  box->SetPosition({2.0f, 5.0f, 0.0f});        // and moved by its object
  s.Steps(1);
  EXPECT_EQ(Names(s.World().OverlapSphere({2.0f, 5.0f, 0.0f}, 0.1f)), "Box");
  body->isKinematic = false;  // the field works as well as the method
  s.Steps(1);
  EXPECT_LT(body->Velocity().y, 0.0f);
  s.Steps(120);
  EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);  // fell and landed
  EXPECT_NEAR(box->Position().x, 2.0f, 0.02f);
}

TEST(Kinematic, StartingKinematicThenDynamicFalls) {
  PhysicsScene s;
  s.Floor();
  GameObject* box = s.Object("Box", {0.0f, 3.0f, 0.0f});
  s.Box(box, {1.0f, 1.0f, 1.0f});
  RigidBody* body = s.Body(box, /*kinematic=*/true);
  s.Steps(20);
  EXPECT_FLOAT_EQ(box->Position().y, 3.0f);
  body->SetKinematic(false);
  s.Steps(100);
  EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
}

// A body at rest sleeps within about half a second (not the two Bullet would wait), and forces
// wake it.
TEST(Sleeping, RestingBodiesSleepSoonAndForcesWakeThem) {
  PhysicsScene s;
  s.Floor();
  GameObject* box = s.Object("Box", {0.0f, 0.52f, 0.0f});
  s.Box(box, {1.0f, 1.0f, 1.0f});
  RigidBody* body = s.Body(box);
  int steps = 0;
  for (; !body->IsSleeping() && steps < 200; ++steps) s.Steps(1);
  EXPECT_LT(steps, 40);  // 0.8 s at 50 steps a second
  EXPECT_GT(steps, 15);  // yet only once it has been still for a while
  ASSERT_TRUE(body->IsSleeping());
  body->AddForce({0.0f, 5.0f, 0.0f}, ForceMode::VelocityChange);
  EXPECT_FALSE(body->IsSleeping());
  s.Steps(5);
  EXPECT_GT(box->Position().y, 0.6f);
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  const float y = box->Position().y;
  s.Steps(3);
  EXPECT_FLOAT_EQ(box->Position().y, y);
  body->WakeUp();
  s.Steps(3);
  EXPECT_LT(box->Position().y, y);
}

std::vector<glm::vec3> SpherePoints(float radius, int count) {
  std::vector<glm::vec3> points;
  const float golden = glm::pi<float>() * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < count; ++i) {
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float r = std::sqrt(1.0f - y * y);
    points.push_back(radius * glm::vec3(r * std::cos(golden * i), y, r * std::sin(golden * i)));
  }
  return points;
}

TEST(MeshCollider, HullRestsOnItsPoints) {
  PhysicsScene s;
  s.Floor();
  GameObject* rock = s.Object("Rock", {0.0f, 2.0f, 0.0f});
  auto* mesh = rock->AddComponent<MeshCollider>();
  // A squashed ball of 200 points, offset from the object's origin.
  std::vector<glm::vec3> points = SpherePoints(0.5f, 200);
  for (auto& p : points) p = p * glm::vec3(1.0f, 0.4f, 1.0f) + glm::vec3(0.0f, 1.0f, 0.0f);
  mesh->SetPoints(points);
  s.Body(rock)->constraints = kFreezeRotation;
  s.Steps(120);
  // The lowest point, 0.8 above the object's origin, touches the floor.
  EXPECT_NEAR(rock->Position().y + 0.8f, 0.0f, 0.01f);
}

// A rod along x: two rings of 40 points, radius 0.1, 2 long (a ring point lies at the bottom).
std::vector<glm::vec3> RodPoints() {
  std::vector<glm::vec3> points;
  for (float x : {-1.0f, 1.0f}) {
    for (int i = 0; i < 40; ++i) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / 40.0f;
      points.push_back({x, 0.1f * std::cos(angle), 0.1f * std::sin(angle)});
    }
  }
  return points;
}

std::vector<glm::vec3> SquashedBallPoints() {
  std::vector<glm::vec3> points = SpherePoints(0.5f, 200);
  for (auto& p : points) p *= glm::vec3(1.0f, 0.4f, 1.0f);
  return points;
}

struct RestCase {
  const char* name;
  std::vector<glm::vec3> (*points)();
  glm::vec3 scale;
  bool hullGiven;  // SetHull with the hull worked out beforehand, or SetPoints
};

class HullRest : public ::testing::TestWithParam<RestCase> {};

// The margin Bullet keeps around a hull must not lift it off its lowest point, also on the long
// flat sides of a thin rod and under a scale that stretches the hull's faces unevenly.
TEST_P(HullRest, LowestPointTouchesTheFloor) {
  const RestCase& c = GetParam();
  PhysicsScene s;
  s.Floor();
  GameObject* object = s.Object("Object", {0.0f, 2.0f, 0.0f});
  object->SetLocalScale(c.scale);
  const std::vector<glm::vec3> points = c.points();
  auto* mesh = object->AddComponent<MeshCollider>();
  if (c.hullGiven) {
    ConvexHull hull = ComputeConvexHull(points);
    ASSERT_TRUE(hull.IsSolid());
    mesh->SetHull(hull.points, hull.planes);
  } else {
    mesh->SetPoints(points);
  }
  s.Body(object)->constraints = kFreezeRotation;
  s.Steps(120);
  float lowest = 1e9f;
  for (const glm::vec3& p : points) lowest = std::min(lowest, p.y * c.scale.y);
  EXPECT_NEAR(object->Position().y + lowest, 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HullRest,
    ::testing::Values(RestCase{"BallGiven", SquashedBallPoints, glm::vec3(1.0f), true},
                      RestCase{"RodGiven", RodPoints, glm::vec3(1.0f), true},
                      RestCase{"StretchedRodGiven", RodPoints, {1.5f, 2.0f, 0.5f}, true},
                      RestCase{"RodFromPoints", RodPoints, glm::vec3(1.0f), false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(MeshCollider, FlatPointsWarnAndBecomeAThinBox) {
  PhysicsScene s;
  s.Floor();
  LogCapture log(s.GetEngine().GetLog());
  GameObject* sheet = s.Object("Sheet", {0.0f, 1.0f, 0.0f});
  auto* mesh = sheet->AddComponent<MeshCollider>();
  mesh->SetPoints(
      {{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}});
  s.Body(sheet)->constraints = kFreezeRotation;
  s.Steps(90);
  EXPECT_EQ(log.Count("MeshCollider on \"Sheet\""), 1);
  EXPECT_NEAR(sheet->Position().y, 0.01f, 0.01f);  // lies on the floor, not through it
}

// A weight hangs 1 m off a kinematic post (or off the world) by a joint, and is flung sideways.
struct JointCase {
  const char* name;
  bool character;
  bool toPost;
  float maxSwingDegrees;  // how far from straight down it may get
  // Bullet's cone limit is soft: a fast swing overshoots it for a few steps.
  float overshootDegrees;
};

class Joints : public ::testing::TestWithParam<JointCase> {};

TEST_P(Joints, KeepTheWeightOnItsAnchorWithinItsLimits) {
  const JointCase& c = GetParam();
  PhysicsScene s;
  GameObject* post = s.Object("Post", {0.0f, 5.0f, 0.0f});
  s.Box(post, {0.2f, 0.2f, 0.2f});
  RigidBody* postBody = s.Body(post, /*kinematic=*/true);
  GameObject* weight = s.Object("Weight", {0.0f, 4.0f, 0.0f});
  s.Sphere(weight, 0.2f);
  RigidBody* body = s.Body(weight);
  Joint* joint = nullptr;
  if (c.character) {
    auto* character = weight->AddComponent<CharacterJoint>();
    character->axis = {0.0f, 1.0f, 0.0f};
    character->swingAxis = {0.0f, 0.0f, 1.0f};
    character->swing1Limit = character->swing2Limit = c.maxSwingDegrees;
    joint = character;
  } else {
    auto* hinge = weight->AddComponent<HingeJoint>();
    hinge->axis = {0.0f, 0.0f, 1.0f};
    hinge->useLimits = c.maxSwingDegrees < 90.0f;
    hinge->minLimit = -c.maxSwingDegrees;
    hinge->maxLimit = c.maxSwingDegrees;
    joint = hinge;
  }
  joint->anchor = {0.0f, 1.0f, 0.0f};  // the post's centre
  if (c.toPost) joint->connectedBody = postBody;
  s.Steps(1);
  body->SetVelocity({4.0f, 0.0f, 0.0f});  // free, it would swing out to about 80 degrees
  float widest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    s.Steps(1);
    const glm::vec3 arm = weight->Position() - glm::vec3(0.0f, 5.0f, 0.0f);
    EXPECT_NEAR(glm::length(arm), 1.0f, 0.05f) << "step " << i;
    if (!c.character) {
      EXPECT_NEAR(weight->Position().z, 0.0f, 1e-3f);
    }
    widest = std::max(widest, glm::degrees(std::acos(std::clamp(-arm.y, -1.0f, 1.0f))));
  }
  EXPECT_LT(widest, c.maxSwingDegrees + c.overshootDegrees);
  EXPECT_GT(widest, std::min(c.maxSwingDegrees, 60.0f) - 3.0f);  // it did swing out that far
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Joints,
    ::testing::Values(JointCase{"FreeHingeOnWorld", false, false, 180.0f, 3.0f},
                      JointCase{"LimitedHingeOnPost", false, true, 30.0f, 3.0f},
                      JointCase{"CharacterOnPost", true, true, 30.0f, 12.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace ink::test

namespace ink::test {
namespace {

// A continuous body keeps predictive contacts until the next step: switching it off on contact
// and then removing what it touched must not reach back into the body that went.
TEST(FastBody, SwitchedOffOnContactThenItsWallRemoved) {
  PhysicsScene s;
  GameObject* wall = s.Object("Wall", {3.0f, 0.0f, 0.0f});
  s.Box(wall, {0.5f, 4.0f, 4.0f});
  GameObject* bullet = s.Object("Bullet", {0.37f, 0.0f, 0.0f});
  s.Sphere(bullet, 0.1f);
  RigidBody* body = s.Body(bullet, false, /*gravity=*/false);
  body->collisionDetection = CollisionDetectionMode::Continuous;
  body->SetVelocity({50.0f, 0.0f, 0.0f});
  auto* probe = bullet->AddComponent<ContactProbe>();
  for (int i = 0; i < 10 && probe->Count("Wall", false) == 0; ++i) s.Steps(1);
  ASSERT_EQ(probe->Count("Wall", false), 1);
  bullet->SetActive(false);
  wall->SetActive(false);  // before any further step
  bullet->SetActive(true);
  body->SetVelocity({50.0f, 0.0f, 0.0f});
  s.Steps(2);
  EXPECT_GT(bullet->Position().x, 3.5f) << "nothing is in its way any more";
}

}  // namespace
}  // namespace ink::test
