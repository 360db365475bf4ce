#pragma once
// Ragdolls from a character's own bone objects: a capsule body on each limb bone, sized from the
// bone's length, joined to the limb above by a CharacterJoint with human limits. While the
// character is animated the bodies are kinematic and their colliders off, so they follow the
// bones and touch nothing; GoLimp hands the bones over to the physics world.

#include <array>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace ink {

class CapsuleCollider;
class CharacterJoint;
class GameObject;
class RigidBody;

enum class RagdollRole {
  Hips,
  Chest,
  Head,
  UpperArmL,
  LowerArmL,
  UpperArmR,
  LowerArmR,
  UpperLegL,
  LowerLegL,
  UpperLegR,
  LowerLegR,
};
inline constexpr int kRagdollRoleCount = 11;

std::string_view RagdollRoleName(RagdollRole role);

// The character's bone objects by role. Each limb must sit below the limb it hangs from (the
// chest and legs below the hips, the head and upper arms below the chest, and so on).
struct RagdollBones {
  std::array<GameObject*, kRagdollRoleCount> byRole{};

  GameObject*& operator[](RagdollRole role) { return byRole[static_cast<size_t>(role)]; }
  GameObject* operator[](RagdollRole role) const { return byRole[static_cast<size_t>(role)]; }
};

struct RagdollSettings {
  float mass = 60.0f;  // of the whole body, shared out over the limbs
  float drag = 0.05f;
  float angularDrag = 0.6f;  // limp limbs come to rest instead of swinging on
};

// How a limb may turn against the one it hangs from, in the limb bone's own frame at rest:
// twist about `twistAxis` between the two twist limits, swing of that axis up to the swing
// limits (swing1 about `swingAxis`, swing2 about the axis across both). Degrees. Knees and
// elbows twist about their bending axis, one way only.
struct LimbLimits {
  glm::vec3 twistAxis{0.0f, -1.0f, 0.0f};
  glm::vec3 swingAxis{1.0f, 0.0f, 0.0f};
  float lowTwist = 0.0f;
  float highTwist = 0.0f;
  float swing1 = 0.0f;
  float swing2 = 0.0f;
};

// The limits the builder gives a role's joint (the hips have none: they hang from nothing).
LimbLimits RagdollLimits(RagdollRole role);
// The role a limb hangs from (the hips hang from themselves).
RagdollRole RagdollParent(RagdollRole role);

struct RagdollLimb {
  RagdollRole role = RagdollRole::Hips;
  GameObject* bone = nullptr;
  RigidBody* body = nullptr;
  CapsuleCollider* collider = nullptr;
  CharacterJoint* joint = nullptr;  // null on the hips
};

struct RagdollParts {
  std::vector<RagdollLimb> limbs{};  // in role order; empty when the bones did not fit

  bool IsValid() const { return !limbs.empty(); }
  const RagdollLimb* Find(RagdollRole role) const;
};

// Adds the bodies, colliders and joints to the bones, animated (kinematic, colliders off). Call it
// with the bones in their rest pose: the joints take the pose they are made in as the middle of
// their limits. A missing bone, or one that is not below the limb it hangs from, is logged naming
// it and nothing is added.
RagdollParts AddRagdoll(const RagdollBones& bones, const RagdollSettings& settings = {});

// The limbs' colliders on and their bodies dynamic, awake: the character falls as it was posed.
void GoLimp(const RagdollParts& parts);
// Back to following the animation: bodies kinematic, colliders off.
void GoAnimated(const RagdollParts& parts);

}  // namespace ink
