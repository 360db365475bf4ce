/*
 * Looks bones up by name and checks that a skeleton's arrays fit together.
 */
#include "engine/animation/skeleton.hpp"

namespace ink {

int Skeleton::FindBone(std::string_view name) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return kNoBone;
}

std::string CheckSkeleton(const Skeleton& skeleton) {
  const size_t count = skeleton.parents.size();
  if (skeleton.names.size() != count || skeleton.bindPose.size() != count)
    return "bone names, parents and bind pose differ in length";
  for (size_t i = 0; i < count; ++i) {
    const int parent = skeleton.parents[i];
    // A parent must lie in 0..i-1: for bone 2, parents 0 and 1 pass, while 2 or 5 is reported.
    // This also rules out cycles.
    if (parent != kNoBone && (parent < 0 || parent >= static_cast<int>(i)))
      return "bone " + std::to_string(i) + " (" + skeleton.names[i] +
             ") has a parent that is not listed before it";
  }
  return {};
}

}  // namespace ink
