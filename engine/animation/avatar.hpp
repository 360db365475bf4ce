#pragma once
// Humanoid bone roles → bone names, so that game code and IK can ask for "the right hand"
// whatever a model calls it. The default names are those of the game's own characters.
//
// Content: "avatar": { "hips": "Hips", "leftHand": "HandL", ... } (roles not given keep their
// default; an unknown role is an error).

#include <array>
#include <string>
#include <string_view>

#include "engine/core/fields.hpp"

namespace ink {

enum class HumanBone {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};
inline constexpr int kHumanBoneCount = 19;

// The content name of a role ("leftUpperArm").
const char* HumanBoneRole(HumanBone bone);

struct Avatar {
  std::array<std::string, kHumanBoneCount> bones = DefaultBones();

  const std::string& Bone(HumanBone role) const { return bones[static_cast<size_t>(role)]; }
  bool Empty() const;
  static std::array<std::string, kHumanBoneCount> DefaultBones();
};

template <>
struct FieldTraits<Avatar> {
  static void Read(Avatar& f, const FieldValue& v, LoadContext&);
  static void Copy(Avatar& dst, const Avatar& src, CopyContext&) { dst = src; }
};

}  // namespace ink
