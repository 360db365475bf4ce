#pragma once
// Two-bone inverse kinematics (shoulder–elbow–hand, hip–knee–foot) in model space.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace ink {

struct TwoBoneIkInput {
  // Joint positions and the model-space rotations of the two bones and the end bone.
  glm::vec3 upper{0.0f}, middle{0.0f}, end{0.0f};
  glm::quat upperRotation{1, 0, 0, 0}, middleRotation{1, 0, 0, 0}, endRotation{1, 0, 0, 0};
  glm::vec3 target{0.0f};
  // A point the middle joint bends towards (in front of the knee, behind the elbow).
  glm::vec3 bendHint{0.0f};
  // When set, the end bone turns to this model-space rotation (a hand holding a handle).
  std::optional<glm::quat> targetRotation{};
  float weight = 1.0f;  // 0 leaves the pose, 1 reaches fully
};

struct TwoBoneIkResult {
  // New model-space rotations; the end bone's rotation keeps its offset from the middle bone
  // unless a target rotation was asked for.
  glm::quat upperRotation{1, 0, 0, 0}, middleRotation{1, 0, 0, 0}, endRotation{1, 0, 0, 0};
  bool reached = false;  // the target lies within the chain's reach
};

// Bends the chain so that its end lies on the target, or, when the target is out of reach,
// straightens it towards the target. The solved rotations are blended with the input by weight.
TwoBoneIkResult SolveTwoBoneIk(const TwoBoneIkInput& input);

}  // namespace ink
