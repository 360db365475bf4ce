/*
 * Turns a pose of local bone transforms into model-space matrices in one forward pass, then pairs
 * those matrices with inverse bind matrices to build the skinning palette. The caller supplies the
 * output spans, and sizes and indices are checked only by asserts.
 */
#include "engine/animation/local_to_model.hpp"

#include <cassert>

#include "engine/math/math.hpp"

namespace ink {

void LocalToModel(const Skeleton& skeleton, std::span<const BoneTransform> local,
                  std::span<glm::mat4> model, const glm::mat4& root) {
  const size_t count = skeleton.parents.size();
  assert(local.size() >= count && model.size() >= count && "a pose entry for every bone");
  for (size_t i = 0; i < count; ++i) {
    const int parent = skeleton.parents[i];
    // Bone 3 may have parent 0, 1 or 2, whose matrices this loop has already written.
    assert(parent < static_cast<int>(i) && "parents come before their children");
    const glm::mat4 m = TRS(local[i].translation, local[i].rotation, local[i].scale);
    model[i] = (parent == kNoBone ? root : model[static_cast<size_t>(parent)]) * m;
  }
}

void SkinningPalette(std::span<const glm::mat4> model, std::span<const int> joints,
                     std::span<const glm::mat4> inverseBind, std::span<glm::mat4> palette) {
  assert(joints.size() == inverseBind.size() && palette.size() >= joints.size());
  for (size_t j = 0; j < joints.size(); ++j) {
    assert(joints[j] >= 0 && static_cast<size_t>(joints[j]) < model.size());
    // With joints {4, 2}, palette[1] is model[2] * inverseBind[1].
    palette[j] = model[static_cast<size_t>(joints[j])] * inverseBind[j];
  }
}

}  // namespace ink
