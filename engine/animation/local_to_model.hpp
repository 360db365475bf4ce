#pragma once
// Local-to-model job (parents before children, one forward walk) and the skinning palette.

#include <glm/mat4x4.hpp>
#include <span>

#include "engine/animation/skeleton.hpp"

namespace ink {

// Model-space matrix of every bone: root × … × parent × local. `local` and `model` have one
// entry per bone; `root` places the skeleton's roots.
void LocalToModel(const Skeleton& skeleton, std::span<const BoneTransform> local,
                  std::span<glm::mat4> model, const glm::mat4& root = glm::mat4(1.0f));

// Skinning palette: for each skin joint j, model[joints[j]] × inverseBind[j]. A vertex in bind
// pose multiplied by its joint's palette entry lands where the animated bone carries it.
void SkinningPalette(std::span<const glm::mat4> model, std::span<const int> joints,
                     std::span<const glm::mat4> inverseBind, std::span<glm::mat4> palette);

}  // namespace ink
