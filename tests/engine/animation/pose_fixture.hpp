#pragma once
// A small arm for the pose tests: root → upper (1 up) → lower (1 along x from upper).

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/skeleton.hpp"

namespace ink::test {

inline Skeleton ThreeBoneChain() {
  Skeleton s;
  s.names = {"root", "upper", "lower"};
  s.parents = {kNoBone, 0, 1};
  s.bindPose = {BoneTransform{}, BoneTransform{.translation = {0, 1, 0}},
                BoneTransform{.translation = {1, 0, 0}}};
  return s;
}

inline glm::quat AboutY(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

inline glm::quat AboutZ(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

// Rotations are equal up to sign.
inline bool SameRotation(const glm::quat& a, const glm::quat& b, float tolerance = 1e-4f) {
  return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < tolerance;
}

}  // namespace ink::test
