/*
 * Ties each humanoid role to a content key and a default bone name through two tables indexed by
 * HumanBone, and overwrites single entries of an avatar from a content object.
 */
#include "engine/animation/avatar.hpp"

namespace ink {
namespace {

// The order must follow HumanBone: "leftHand" sits at index 8 because LeftHand is 8. A shorter
// list would leave null pointers at the end.
constexpr std::array<const char*, kHumanBoneCount> kRoles = {
    "hips",         "spine",         "chest",         "neck",          "head",
    "leftShoulder", "leftUpperArm",  "leftLowerArm",  "leftHand",      "leftUpperLeg",
    "leftLowerLeg", "leftFoot",      "rightShoulder", "rightUpperArm", "rightLowerArm",
    "rightHand",    "rightUpperLeg", "rightLowerLeg", "rightFoot"};

}  // namespace

const char* HumanBoneRole(HumanBone bone) {
  return kRoles[static_cast<size_t>(bone)];
}

bool Avatar::Empty() const {
  for (const std::string& b : bones)
    if (!b.empty()) return false;
  return true;
}

std::array<std::string, kHumanBoneCount> Avatar::DefaultBones() {
  return {"Hips",     "Spine", "Chest",  "Neck",  "Head",  "ShoulderL", "UpperArmL",
          "ForearmL", "HandL", "ThighL", "ShinL", "FootL", "ShoulderR", "UpperArmR",
          "ForearmR", "HandR", "ThighR", "ShinR", "FootR"};
}

void FieldTraits<Avatar>::Read(Avatar& f, const FieldValue& v, LoadContext&) {
  if (!v.IsObject()) throw ContentError("an avatar maps bone roles to bone names");
  v.ForEachMember([&f](std::string_view key, const FieldValue& name) {
    // The table size, one past the last role, stands for "not found".
    size_t role = kRoles.size();
    for (size_t r = 0; r < kRoles.size(); ++r)
      if (key == kRoles[r]) role = r;
    if (role == kRoles.size())
      throw ContentError("unknown avatar bone role \"" + std::string(key) + "\"");
    if (!name.IsString())
      throw ContentError("avatar role \"" + std::string(key) + "\": expected a bone name");
    // Entries are written as they are met, so an error on a later key leaves the earlier ones
    // already changed.
    f.bones[role] = name.String();
  });
}

}  // namespace ink
