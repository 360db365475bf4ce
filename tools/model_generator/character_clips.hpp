#pragma once
// The characters' clips as functions of time, sampled into keys by the model writer.

#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "tools/model_generator/character_rig.hpp"

namespace ink::models {

struct ClipPose {
  std::array<glm::vec3, kBoneCount> euler{};  // degrees about x, y, z, applied z, x, then y
  glm::vec3 hips{0.0f};                       // offset of the hips from their rest place
};

struct ClipDef {
  std::string name;
  float duration = 1.0f;
  std::function<ClipPose(float t)> pose;
};

std::vector<ClipDef> PlayerClips();
std::vector<ClipDef> EnemyClips();

}  // namespace ink::models
