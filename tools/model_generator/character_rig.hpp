#pragma once
// The one skeleton every character shares: 20 bones, rest rotations all identity (arms hang down,
// the character faces +z, its left is +x), offsets for a figure about 1.8 units tall.

#include <array>
#include <glm/vec3.hpp>
#include <string_view>

namespace ink::models {

enum Bone : int {
  kRoot,
  kHips,
  kSpine,
  kChest,
  kNeck,
  kHead,
  kShoulderL,
  kUpperArmL,
  kForearmL,
  kHandL,
  kShoulderR,
  kUpperArmR,
  kForearmR,
  kHandR,
  kThighL,
  kShinL,
  kFootL,
  kThighR,
  kShinR,
  kFootR,
  kBoneCount
};

struct BoneDef {
  std::string_view name;
  int parent;
  glm::vec3 offset;  // from the parent, at rest
};

const std::array<BoneDef, kBoneCount>& Bones();

// Rest position of every bone in model space (the root at the origin, unscaled).
std::array<glm::vec3, kBoneCount> RestPositions();

}  // namespace ink::models
