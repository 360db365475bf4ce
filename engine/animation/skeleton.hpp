#pragma once
// A skeleton as plain arrays: bone names, parent indices and the bind pose, with every parent
// listed before its children so that one forward walk visits a bone after its parent.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace ink {

// A bone's transform relative to its parent.
struct BoneTransform {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

inline constexpr int kNoBone = -1;

struct Skeleton {
  std::vector<std::string> names{};
  std::vector<int> parents{};  // kNoBone for a root; always smaller than the bone's own index
  std::vector<BoneTransform> bindPose{};

  int BoneCount() const { return static_cast<int>(parents.size()); }
  // Index of the first bone with that name, or kNoBone.
  int FindBone(std::string_view name) const;
};

// Empty when the arrays agree in size and parents come before children; otherwise what is wrong.
std::string CheckSkeleton(const Skeleton& skeleton);

}  // namespace ink
