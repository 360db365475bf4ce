// Sections: roles and limits, limb shapes, building, switching.
#include "engine/physics/ragdoll.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/joints.hpp"
#include "engine/physics/rigid_body.hpp"

namespace ink {

// ---- Roles and limits ------------------------------------------------------------------------

namespace {

struct RoleInfo {
  std::string_view name;
  RagdollRole parent;
  float massShare;  // of the whole body
  LimbLimits limits;
};

// The character stands facing +z with its left at +x, limbs hanging along -y at rest. Knees fold
// backwards (positive turns about x), elbows forwards (negative).
const std::array<RoleInfo, kRagdollRoleCount>& Roles() {
  using R = RagdollRole;
  const glm::vec3 up(0, 1, 0), down(0, -1, 0), across(1, 0, 0);
  static const std::array<RoleInfo, kRagdollRoleCount> roles = {{
      {"hips", R::Hips, 0.18f, {}},
      {"chest", R::Hips, 0.22f, {up, across, -20, 20, 25, 15}},
      {"head", R::Chest, 0.08f, {up, across, -45, 45, 40, 30}},
      {"upper arm L", R::Chest, 0.035f, {down, across, -45, 45, 80, 70}},
      {"lower arm L", R::UpperArmL, 0.03f, {across, down, -140, 0, 5, 5}},
      {"upper arm R", R::Chest, 0.035f, {down, across, -45, 45, 80, 70}},
      {"lower arm R", R::UpperArmR, 0.03f, {across, down, -140, 0, 5, 5}},
      {"upper leg L", R::Hips, 0.12f, {down, across, -30, 30, 70, 30}},
      {"lower leg L", R::UpperLegL, 0.075f, {across, down, 0, 140, 5, 5}},
      {"upper leg R", R::Hips, 0.12f, {down, across, -30, 30, 70, 30}},
      {"lower leg R", R::UpperLegR, 0.075f, {across, down, 0, 140, 5, 5}},
  }};
  return roles;
}

const RoleInfo& Info(RagdollRole role) {
  return Roles()[static_cast<size_t>(role)];
}

bool IsBelow(const GameObject* bone, const GameObject* ancestor) {
  for (const GameObject* o = bone->Parent(); o != nullptr; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

std::string_view RagdollRoleName(RagdollRole role) {
  return Info(role).name;
}

LimbLimits RagdollLimits(RagdollRole role) {
  return Info(role).limits;
}

RagdollRole RagdollParent(RagdollRole role) {
  return Info(role).parent;
}

const RagdollLimb* RagdollParts::Find(RagdollRole role) const {
  for (const RagdollLimb& limb : limbs)
    if (limb.role == role) return &limb;
  return nullptr;
}

// ---- Limb shapes -----------------------------------------------------------------------------

namespace {

struct LimbShape {
  glm::vec3 center{0.0f};
  float radius = 0.05f;
  float height = 0.1f;
  int direction = 1;
};

// A capsule from the bone's joint along `reach` (the bone's local space), `length` times as long,
// as thick as `thickness` times the bone's length. Capsules lie along a local axis, which the
// rest pose of a limb bone points along.
LimbShape Along(const glm::vec3& reach, float length, float thickness) {
  const glm::vec3 a = glm::abs(reach);
  LimbShape s;
  s.direction = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
  const float bone = glm::length(reach);
  s.radius = thickness * bone;
  s.center = 0.5f * length * reach;
  s.height = std::max(length * bone, 2.0f * s.radius + 1e-3f);
  return s;
}

// Where a bone's limb ends, in its local space: at the next bone of the chain, or (for the ends
// of chains) at its first child or one step on in the direction it hangs from its parent limb.
glm::vec3 Reach(const RagdollBones& bones, RagdollRole role) {
  using R = RagdollRole;
  const GameObject& bone = *bones[role];
  auto toward = [&](const GameObject* next) {
    return bone.InverseTransformPoint(next->Position());
  };
  switch (role) {
    case R::Hips:
      return toward(bones[R::Chest]);
    case R::Chest:
      return toward(bones[R::Head]);
    case R::UpperArmL:
      return toward(bones[R::LowerArmL]);
    case R::UpperArmR:
      return toward(bones[R::LowerArmR]);
    case R::UpperLegL:
      return toward(bones[R::LowerLegL]);
    case R::UpperLegR:
      return toward(bones[R::LowerLegR]);
    default:
      break;
  }
  if (role != R::Head && !bone.Children().empty()) return toward(bone.Children().front().get());
  const glm::vec3 from = bones[Info(role).parent]->Position();
  const float share = role == R::Head ? 0.8f : 0.9f;
  return bone.InverseTransformPoint(bone.Position() + share * (bone.Position() - from));
}

LimbShape ShapeOf(const RagdollBones& bones, RagdollRole role) {
  using R = RagdollRole;
  const glm::vec3 reach = Reach(bones, role);
  switch (role) {
    case R::Hips: {
      // A pelvis across the hip joints, low on the spine.
      const glm::vec3 hipJoints =
          bones[R::Hips]->InverseTransformPoint(bones[R::UpperLegL]->Position()) -
          bones[R::Hips]->InverseTransformPoint(bones[R::UpperLegR]->Position());
      LimbShape s = Along(hipJoints, 1.0f, 0.0f);
      s.radius = 0.3f * glm::length(reach);
      s.height = std::max(glm::length(hipJoints), 2.0f * s.radius + 1e-3f);
      s.center = 0.25f * reach;
      return s;
    }
    case R::Chest:
      return Along(reach, 1.4f, 0.4f);
    case R::Head:
      return Along(reach, 1.0f, 0.45f);
    case R::UpperArmL:
    case R::UpperArmR:
      return Along(reach, 1.1f, 0.18f);
    case R::LowerArmL:
    case R::LowerArmR:
      return Along(reach, 1.3f, 0.15f);  // the hand included
    case R::UpperLegL:
    case R::UpperLegR:
      return Along(reach, 1.1f, 0.14f);
    case R::LowerLegL:
    case R::LowerLegR:
      return Along(reach, 1.1f, 0.12f);
  }
  return {};
}

}  // namespace

// ---- Building --------------------------------------------------------------------------------

RagdollParts AddRagdoll(const RagdollBones& bones, const RagdollSettings& settings) {
  GameObject* any = nullptr;
  for (GameObject* bone : bones.byRole) any = any != nullptr ? any : bone;
  for (int r = 0; r < kRagdollRoleCount; ++r) {
    const auto role = static_cast<RagdollRole>(r);
    std::string fault;
    if (bones[role] == nullptr) {
      fault = "no bone given";
    } else if (role != RagdollRole::Hips && bones[Info(role).parent] != nullptr &&
               !IsBelow(bones[role], bones[Info(role).parent])) {
      fault = "'" + bones[role]->Name() + "' is not below the " +
              std::string(Info(Info(role).parent).name) + " '" + bones[Info(role).parent]->Name() +
              "'";
    }
    if (fault.empty()) continue;
    if (any != nullptr && any->GetScene() != nullptr)
      any->GetScene()->GetEngine().GetLog().Warning("ragdoll: {}: {}; no ragdoll added",
                                                    Info(role).name, fault);
    return {};
  }

  RagdollParts parts;
  for (int r = 0; r < kRagdollRoleCount; ++r) {
    const auto role = static_cast<RagdollRole>(r);
    GameObject& bone = *bones[role];
    const LimbShape shape = ShapeOf(bones, role);
    auto* collider = bone.AddComponent<CapsuleCollider>();
    collider->center = shape.center;
    collider->radius = shape.radius;
    collider->height = shape.height;
    collider->direction = shape.direction;
    collider->SetEnabled(false);
    auto* body = bone.AddComponent<RigidBody>();
    body->mass = settings.mass * Info(role).massShare;
    body->drag = settings.drag;
    body->angularDrag = settings.angularDrag;
    body->maxAngularVelocity = 50.0f;  // the joints, not a speed cap, hold the limbs together
    // A limp body is thrown hard (a blast, the death impulse): thin limbs moving a metre a step
    // would pass through the floor and hang under it, tugging at the joints for good.
    body->collisionDetection = CollisionDetectionMode::Continuous;
    body->isKinematic = true;
    parts.limbs.push_back({.role = role, .bone = &bone, .body = body, .collider = collider});
  }
  for (RagdollLimb& limb : parts.limbs) {
    if (limb.role == RagdollRole::Hips) continue;
    const LimbLimits& limits = Info(limb.role).limits;
    auto* joint = limb.bone->AddComponent<CharacterJoint>();
    joint->connectedBody = parts.Find(Info(limb.role).parent)->body;
    joint->anchor = glm::vec3(0.0f);
    joint->axis = limits.twistAxis;
    joint->swingAxis = limits.swingAxis;
    // The joint measures the twist of the limb above against this one: the other way round.
    joint->lowTwistLimit = -limits.highTwist;
    joint->highTwistLimit = -limits.lowTwist;
    joint->swing1Limit = limits.swing1;
    joint->swing2Limit = limits.swing2;
    limb.joint = joint;
  }
  return parts;
}

// ---- Switching -------------------------------------------------------------------------------

void GoLimp(const RagdollParts& parts) {
  for (const RagdollLimb& limb : parts.limbs) {
    limb.collider->SetEnabled(true);
    limb.body->SetKinematic(false);
    limb.body->WakeUp();
  }
}

void GoAnimated(const RagdollParts& parts) {
  for (const RagdollLimb& limb : parts.limbs) {
    limb.body->SetKinematic(true);
    limb.collider->SetEnabled(false);
  }
}

}  // namespace ink
