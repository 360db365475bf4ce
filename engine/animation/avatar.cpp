#include "engine/animation/avatar.hpp"

namespace ink {
namespace {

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

void FieldTraits<Avatar>::FromJson(Avatar& f, const Json& j, LoadContext&) {
  if (!j.is_object()) throw ContentError("an avatar maps bone roles to bone names");
  for (auto it = j.begin(); it != j.end(); ++it) {
    size_t role = kRoles.size();
    for (size_t r = 0; r < kRoles.size(); ++r)
      if (it.key() == kRoles[r]) role = r;
    if (role == kRoles.size()) throw ContentError("unknown avatar bone role \"" + it.key() + "\"");
    if (!it->is_string())
      throw ContentError("avatar role \"" + it.key() + "\": expected a bone name");
    f.bones[role] = it->get<std::string>();
  }
}

Json FieldTraits<Avatar>::ToJson(const Avatar& f) {
  Json out = Json::object();
  for (size_t r = 0; r < kRoles.size(); ++r) out[kRoles[r]] = f.bones[r];
  return out;
}

}  // namespace ink
