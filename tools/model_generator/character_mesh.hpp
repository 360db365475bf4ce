#pragma once
// Character bodies from smooth primitive parts (tapered capsules and ellipsoids), each tied to a
// bone and blended into its neighbours near the joints so the skin bends smoothly.

#include <cstdint>
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "tools/model_generator/character_rig.hpp"

namespace ink::models {

struct Part {
  enum class Shape { Capsule, Ellipsoid } shape = Shape::Capsule;
  Bone bone = kHips;
  // Capsule: from the bone's joint to `toward`'s joint (or `end` when toward is kRoot), radius
  // r0 at the start and r1 at the end. Ellipsoid: centred `centre` from the bone's joint.
  Bone toward = kRoot;
  glm::vec3 end{0.0f};
  float r0 = 0.05f, r1 = 0.05f;
  glm::vec3 centre{0.0f};
  glm::vec3 radii{0.05f};
  // Bones this part blends into near its lower (parent-side) and upper (child-side) ends.
  Bone blendStart = kRoot, blendEnd = kRoot;
  int material = 0;
};

struct SkinnedVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  glm::u16vec4 joints{0};
  glm::vec4 weights{0.0f};
};

struct MaterialBatch {
  std::vector<SkinnedVertex> vertices;
  std::vector<uint16_t> indices;
};

// The parts' surfaces in rest pose, one batch per material (0 .. materialCount - 1).
std::vector<MaterialBatch> BuildBody(const std::vector<Part>& parts, int materialCount);

// A rigid surface of revolution about +y through the (radius, height) points of `profile`, from
// the bottom outwards and up; each profile segment is its own smooth band. Not skinned.
MaterialBatch BuildLathe(const std::vector<glm::vec2>& profile, int sides);

}  // namespace ink::models
