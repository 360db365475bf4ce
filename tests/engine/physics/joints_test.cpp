// Joints hold their bodies at the anchor also when a body's colliders are switched on after the
// joint was made (its centre of mass moves, as a ragdoll's limbs do when they go limp), and a
// kinematic anchor without colliders carries what hangs from it, also when that only became
// simulated after both had been moved (as a limp ragdoll's limbs from an animated character).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>

#include "physics_test_scene.hpp"

namespace ink::test {
namespace {

struct JointKind {
  const char* name;
  std::function<Joint*(GameObject&)> add;
};

class JointFrames : public ::testing::TestWithParam<JointKind> {};

TEST_P(JointFrames, StayOnTheAnchorWhenCollidersComeOnLater) {
  PhysicsScene s;
  GameObject* holder = s.Object("Holder", {0, 2, 0});
  BoxCollider* block = s.Box(holder, {0.2f, 0.2f, 0.2f});
  block->center = {0.5f, 0, 0};
  block->SetEnabled(false);
  RigidBody* held = s.Body(holder, /*kinematic=*/true);
  GameObject* bar = s.Object("Bar", {0, 2, 0});
  auto* capsule = bar->AddComponent<CapsuleCollider>();
  capsule->center = {0, -0.5f, 0};
  capsule->radius = 0.1f;
  capsule->height = 1.0f;
  capsule->SetEnabled(false);
  s.Body(bar);
  Joint* joint = GetParam().add(*bar);
  joint->connectedBody = held;
  s.Steps(1);  // joined while both centres of mass sit on their pivots

  block->SetEnabled(true);
  capsule->SetEnabled(true);
  s.Steps(50);
  EXPECT_LT(glm::distance(bar->Position(), glm::vec3(0, 2, 0)), 0.02f);
  // Hanging from the anchor, the bar's middle is below it.
  EXPECT_LT(bar->TransformPoint(capsule->center).y, 1.6f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JointFrames,
                         ::testing::Values(JointKind{"Hinge",
                                                     [](GameObject& o) -> Joint* {
                                                       return o.AddComponent<HingeJoint>();
                                                     }},
                                           JointKind{"Character",
                                                     [](GameObject& o) -> Joint* {
                                                       return o.AddComponent<CharacterJoint>();
                                                     }}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct AnchorCase {
  const char* name;
  bool barStartsKinematic;  // animated along with the anchor, then let go
};

class KinematicAnchor : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(KinematicAnchor, CarriesTheHangingBarAlong) {
  PhysicsScene s;
  GameObject* anchor = s.Object("Anchor", {0, 2, 0});
  RigidBody* anchorBody = s.Body(anchor, /*kinematic=*/true);
  GameObject* bar = s.Object("Bar", {0, 2, 0});
  auto* capsule = bar->AddComponent<CapsuleCollider>();
  capsule->center = {0, -0.5f, 0};
  capsule->radius = 0.1f;
  capsule->height = 1.0f;
  RigidBody* barBody = s.Body(bar, GetParam().barStartsKinematic);
  auto* joint = bar->AddComponent<HingeJoint>();
  joint->axis = {0, 0, 1};
  joint->connectedBody = anchorBody;
  s.Steps(1);

  if (GetParam().barStartsKinematic) {
    // Both moved as an animation moves them, then the bar is handed to the physics.
    for (int i = 1; i <= 10; ++i) {
      anchor->SetPosition({0.1f * static_cast<float>(i), 2, 0});
      bar->SetPosition({0.1f * static_cast<float>(i), 2, 0});
      s.Steps(1);
    }
    barBody->SetKinematic(false);
  } else {
    s.Steps(10);
  }
  const glm::vec3 from = anchor->Position();
  float fastest = 0.0f;
  for (int i = 1; i <= 50; ++i) {
    anchor->SetPosition(from + glm::vec3(0.02f * static_cast<float>(i), 0, 0));  // 1 m/s
    s.Steps(1);
    fastest = std::max(fastest, glm::length(barBody->Velocity()));
  }
  s.Steps(50);
  EXPECT_LT(glm::distance(bar->Position(), anchor->Position()), 0.05f);
  EXPECT_LT(bar->TransformPoint(capsule->center).y, 1.6f);  // hanging below the anchor
  EXPECT_LT(fastest, 3.0f);  // led along, not flung by a jump of the anchor
}

INSTANTIATE_TEST_SUITE_P(Cases, KinematicAnchor,
                         ::testing::Values(AnchorCase{"SimulatedFromTheStart", false},
                                           AnchorCase{"LetGoAfterMoving", true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace ink::test
