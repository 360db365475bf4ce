// Ragdolls on the enemy's own skeleton (built as scene objects from its committed model): they
// stay out of the way while animated, fall and settle in one piece within their joint limits when
// limp and then sleep, and their knees and elbows bend one way only.
#include "engine/physics/ragdoll.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "engine/animation/gltf_loader.hpp"
#include "physics_test_scene.hpp"

namespace ink::test {
namespace {

const ModelData& EnemyModel() {
  static const ModelData model = [] {
    ModelLoadResult r =
        LoadModel(std::filesystem::path(INKFORGE_SOURCE_DIR) / "content/Models/Enemy.gltf");
    EXPECT_TRUE(r.model) << r.error;
    return r.model ? std::move(*r.model) : ModelData{};
  }();
  return model;
}

// One object per model node with its local placement; the root stands at `at`.
std::map<std::string, GameObject*> BuildSkeleton(PhysicsScene& s, const glm::vec3& at) {
  const ModelData& model = EnemyModel();
  std::vector<GameObject*> objects;
  std::map<std::string, GameObject*> byName;
  for (const ModelNode& node : model.nodes) {
    GameObject* parent = node.parent >= 0 ? objects[static_cast<size_t>(node.parent)] : nullptr;
    GameObject* object = s.GetScene().CreateObject(node.name, parent);
    object->SetLocalPosition(node.local.translation + (parent == nullptr ? at : glm::vec3(0)));
    object->SetLocalRotation(node.local.rotation);
    object->SetLocalScale(node.local.scale);
    objects.push_back(object);
    byName[node.name] = object;
  }
  return byName;
}

RagdollBones BonesOf(const std::map<std::string, GameObject*>& skeleton) {
  using R = RagdollRole;
  const std::pair<R, const char*> names[] = {
      {R::Hips, "Hips"},           {R::Chest, "Chest"},        {R::Head, "Head"},
      {R::UpperArmL, "UpperArmL"}, {R::LowerArmL, "ForearmL"}, {R::UpperArmR, "UpperArmR"},
      {R::LowerArmR, "ForearmR"},  {R::UpperLegL, "ThighL"},   {R::LowerLegL, "ShinL"},
      {R::UpperLegR, "ThighR"},    {R::LowerLegR, "ShinR"}};
  RagdollBones bones;
  for (const auto& [role, name] : names) bones[role] = skeleton.at(name);
  return bones;
}

struct Turn {
  float twist = 0.0f;  // degrees about the joint's twist axis
  float swing = 0.0f;  // degrees the twist axis has swung away
};

// How a limb has turned against its parent limb since `rest` (its rotation relative to the parent
// then), split into twist about the joint's axis and the swing of that axis.
class JointWatch {
 public:
  JointWatch(const RagdollParts& parts, RagdollRole role)
      : child_(parts.Find(role)->bone),
        parent_(parts.Find(RagdollParent(role))->bone),
        limits_(RagdollLimits(role)),
        rest_(Relative()) {}

  Turn Now() const {
    const glm::quat delta = glm::inverse(rest_) * Relative();
    const glm::vec3 axis = glm::normalize(limits_.twistAxis);
    const glm::vec3 v(delta.x, delta.y, delta.z);
    glm::quat twist(delta.w, axis * glm::dot(v, axis));
    const float len = glm::length(glm::vec4(twist.x, twist.y, twist.z, twist.w));
    twist = len > 1e-6f ? twist / len : glm::quat(1, 0, 0, 0);
    const glm::quat swing = delta * glm::inverse(twist);
    const float twistAngle = glm::degrees(
        2.0f * std::atan2(glm::dot(glm::vec3(twist.x, twist.y, twist.z), axis), twist.w));
    const float swingAngle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(swing.w))));
    return {std::remainder(twistAngle, 360.0f), swingAngle};
  }
  const LimbLimits& Limits() const { return limits_; }

 private:
  glm::quat Relative() const { return glm::inverse(parent_->Rotation()) * child_->Rotation(); }
  GameObject* child_;
  GameObject* parent_;
  LimbLimits limits_;
  glm::quat rest_;
};

// Bullet's limits are soft: a joint may lean a few degrees past them.
constexpr float kLimitSlack = 10.0f;

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(Ragdoll, StaysOutOfTheWayWhileAnimated) {
  PhysicsScene s;
  const auto skeleton = BuildSkeleton(s, {0, 0, 0});
  const RagdollParts parts = AddRagdoll(BonesOf(skeleton));
  ASSERT_TRUE(parts.IsValid());
  ASSERT_EQ(parts.limbs.size(), static_cast<size_t>(kRagdollRoleCount));
  GameObject* chest = skeleton.at("Chest");
  const glm::vec3 rest = chest->Position();
  s.Steps(25);
  for (const RagdollLimb& limb : parts.limbs) {
    EXPECT_TRUE(limb.body->isKinematic) << RagdollRoleName(limb.role);
    EXPECT_FALSE(limb.collider->Enabled()) << RagdollRoleName(limb.role);
  }
  EXPECT_EQ(chest->Position(), rest);  // gravity does not take an animated body
  EXPECT_TRUE(s.World().OverlapSphere(rest, 0.05f).empty());
  // The animation moves the bones; the bodies follow without a fight.
  skeleton.at("Root")->SetPosition({1, 0, 0});
  s.Steps(2);
  EXPECT_NEAR(chest->Position().x, rest.x + 1.0f, 1e-4f);
  // Limp, the same body is there to be hit.
  GoLimp(parts);
  s.Steps(1);
  EXPECT_FALSE(s.World().OverlapSphere(chest->Position() + glm::vec3(0, 0.1f, 0), 0.02f).empty());
}

TEST(Ragdoll, FallsOverAndSettlesInOnePieceWithinItsLimits) {
  PhysicsScene s;
  s.Floor();
  const auto skeleton = BuildSkeleton(s, {0, 0, 0});
  const RagdollParts parts = AddRagdoll(BonesOf(skeleton));
  ASSERT_TRUE(parts.IsValid());
  s.Steps(1);

  std::vector<JointWatch> joints;
  std::vector<float> restDistance;
  for (const RagdollLimb& limb : parts.limbs) {
    if (limb.joint == nullptr) continue;
    joints.emplace_back(parts, limb.role);
    restDistance.push_back(glm::distance(limb.bone->Position(),
                                         parts.Find(RagdollParent(limb.role))->bone->Position()));
  }
  const float hipsAtStart = skeleton.at("Hips")->Position().y;

  GoLimp(parts);
  // Struck in the chest: it topples backwards.
  parts.Find(RagdollRole::Chest)->body->AddForce({0, 0, -2.0f}, ForceMode::VelocityChange);
  s.Steps(static_cast<int>(3.0f / s.GetEngine().Time().fixedDeltaTime));

  EXPECT_LT(skeleton.at("Hips")->Position().y, hipsAtStart - 0.4f);
  size_t j = 0;
  for (const RagdollLimb& limb : parts.limbs) {
    SCOPED_TRACE(std::string(RagdollRoleName(limb.role)));
    const glm::vec3 at = limb.bone->Position();
    ASSERT_TRUE(Finite(at));
    EXPECT_GT(at.y, -0.05f);                              // on the floor, not through it
    EXPECT_LT(glm::length(limb.body->Velocity()), 0.3f);  // at rest
    if (limb.joint == nullptr) continue;
    const float apart = glm::distance(at, parts.Find(RagdollParent(limb.role))->bone->Position());
    EXPECT_LE(apart, 1.2f * restDistance[j]);
    const Turn turn = joints[j].Now();
    const LimbLimits& limits = joints[j].Limits();
    EXPECT_GE(turn.twist, limits.lowTwist - kLimitSlack);
    EXPECT_LE(turn.twist, limits.highTwist + kLimitSlack);
    EXPECT_LE(turn.swing, std::max(limits.swing1, limits.swing2) + kLimitSlack);
    ++j;
  }
  // At rest, the whole body falls asleep: nothing keeps waking its limbs.
  s.Steps(static_cast<int>(4.0f / s.GetEngine().Time().fixedDeltaTime));
  for (const RagdollLimb& limb : parts.limbs)
    EXPECT_TRUE(limb.body->IsSleeping()) << RagdollRoleName(limb.role);
}

// Hung up by the hips, one limb is flung about an axis of its own; it must stop at its limits,
// and a hinge-like joint must bend its own way and refuse the other.
struct Fling {
  const char* name;
  RagdollRole role;
  glm::vec3 localAxis;  // the limb's angular velocity, in its own rest frame
  float bentAtLeast;    // twist that must be reached in the flung direction; 0: none asked
};

class RagdollJoint : public ::testing::TestWithParam<Fling> {};

TEST_P(RagdollJoint, StopsAtItsLimits) {
  const Fling& fling = GetParam();
  PhysicsScene s;
  const auto skeleton = BuildSkeleton(s, {0, 2, 0});
  const RagdollParts parts = AddRagdoll(BonesOf(skeleton));
  ASSERT_TRUE(parts.IsValid());
  s.Steps(1);
  const JointWatch joint(parts, fling.role);
  GoLimp(parts);
  parts.Find(RagdollRole::Hips)->body->SetKinematic(true);
  GameObject* bone = parts.Find(fling.role)->bone;
  parts.Find(fling.role)->body->SetAngularVelocity(bone->TransformDirection(fling.localAxis));
  float lowest = 0.0f, highest = 0.0f, widest = 0.0f;
  for (int step = 0; step < 60; ++step) {
    s.Steps(1);
    const Turn turn = joint.Now();
    lowest = std::min(lowest, turn.twist);
    highest = std::max(highest, turn.twist);
    widest = std::max(widest, turn.swing);
  }
  const LimbLimits& limits = joint.Limits();
  EXPECT_GE(lowest, limits.lowTwist - kLimitSlack);
  EXPECT_LE(highest, limits.highTwist + kLimitSlack);
  EXPECT_LE(widest, std::max(limits.swing1, limits.swing2) + kLimitSlack);
  if (fling.bentAtLeast > 0.0f) {
    EXPECT_GE(std::max(-lowest, highest), fling.bentAtLeast);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limbs, RagdollJoint,
    ::testing::Values(Fling{"KneeFolds", RagdollRole::LowerLegL, {8, 0, 0}, 20.0f},
                      Fling{"KneeWillNotBendForwards", RagdollRole::LowerLegL, {-8, 0, 0}, 0.0f},
                      Fling{"ElbowFolds", RagdollRole::LowerArmR, {-8, 0, 0}, 20.0f},
                      Fling{"ElbowWillNotBendBack", RagdollRole::LowerArmR, {8, 0, 0}, 0.0f},
                      Fling{"HeadTurnsSoFar", RagdollRole::Head, {0, 15, 0}, 20.0f},
                      Fling{"ThighSwingsSoFar", RagdollRole::UpperLegR, {15, 0, 0}, 0.0f},
                      Fling{"ChestBendsLittle", RagdollRole::Chest, {0, 0, 15}, 0.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Ragdoll, BonesThatDoNotFitAddNothingAndSayWhich) {
  std::vector<std::string> warnings;  // outlives the engine that writes to it
  PhysicsScene s;
  s.GetEngine().GetLog().AddListener([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  const auto skeleton = BuildSkeleton(s, {0, 0, 0});
  RagdollBones missing = BonesOf(skeleton);
  missing[RagdollRole::Head] = nullptr;
  RagdollBones crossed = BonesOf(skeleton);
  crossed[RagdollRole::LowerLegL] = skeleton.at("ShinR");  // hangs from the other thigh
  for (const RagdollBones& bones : {missing, crossed}) {
    EXPECT_FALSE(AddRagdoll(bones).IsValid());
  }
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("head"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("ShinR"), std::string::npos) << warnings[1];
  EXPECT_EQ(skeleton.at("Chest")->GetComponent<RigidBody>(), nullptr);
}

}  // namespace
}  // namespace ink::test
