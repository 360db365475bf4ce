/*
 * Holds the shared skeleton as a table of parents and offsets, and adds the offsets up into joint
 * positions. Rows are indexed by Bone, so their order must follow the enum, and a parent must
 * stand before its children because the summing is a single pass.
 */
#include "tools/model_generator/character_rig.hpp"

namespace ink::models {

const std::array<BoneDef, kBoneCount>& Bones() {
  static const std::array<BoneDef, kBoneCount> bones = {{
      {"Root", -1, {0, 0, 0}},
      {"Hips", kRoot, {0, 0.95f, 0}},
      {"Spine", kHips, {0, 0.12f, 0}},
      {"Chest", kSpine, {0, 0.22f, 0}},
      {"Neck", kChest, {0, 0.2f, 0}},
      {"Head", kNeck, {0, 0.09f, 0}},
      {"ShoulderL", kChest, {0.07f, 0.15f, 0}},
      {"UpperArmL", kShoulderL, {0.13f, 0, 0}},
      {"ForearmL", kUpperArmL, {0, -0.28f, 0}},
      {"HandL", kForearmL, {0, -0.25f, 0}},
      {"ShoulderR", kChest, {-0.07f, 0.15f, 0}},
      {"UpperArmR", kShoulderR, {-0.13f, 0, 0}},
      {"ForearmR", kUpperArmR, {0, -0.28f, 0}},
      {"HandR", kForearmR, {0, -0.25f, 0}},
      {"ThighL", kHips, {0.1f, -0.05f, 0}},
      {"ShinL", kThighL, {0, -0.42f, 0}},
      {"FootL", kShinL, {0, -0.4f, 0}},
      {"ThighR", kHips, {-0.1f, -0.05f, 0}},
      {"ShinR", kThighR, {0, -0.42f, 0}},
      {"FootR", kShinR, {0, -0.4f, 0}},
  }};
  return bones;
}

std::array<glm::vec3, kBoneCount> RestPositions() {
  std::array<glm::vec3, kBoneCount> p{};
  for (int b = 0; b < kBoneCount; ++b) {
    const BoneDef& d = Bones()[static_cast<size_t>(b)];
    // The parent's sum is already final here. The left hand ends at (0.2, 0.91, 0), its y being
    // 0.95 + 0.12 + 0.22 + 0.15 - 0.28 - 0.25.
    p[static_cast<size_t>(b)] =
        (d.parent < 0 ? glm::vec3(0) : p[static_cast<size_t>(d.parent)]) + d.offset;
  }
  return p;
}

}  // namespace ink::models
