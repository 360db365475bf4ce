// Joints hold their bodies at the anchor also when a body's colliders are switched on after the
// joint was made (its centre of mass moves, as a ragdoll's limbs do when they go limp).
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ink::test
