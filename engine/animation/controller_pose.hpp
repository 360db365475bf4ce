#pragma once
// From a controller's output to one local pose: each layer's clips are sampled and blended, and
// layers above the base lie over it by their weight and bone mask.

#include <span>
#include <vector>

#include "engine/animation/blending.hpp"
#include "engine/animation/clip.hpp"
#include "engine/animation/controller_state.hpp"
#include "engine/animation/skeleton.hpp"

namespace ink {

// Working arrays kept between frames so that posing does not allocate once warmed up.
struct ControllerPoseScratch {
  std::vector<std::vector<BoneTransform>> samples{};
  std::vector<BoneTransform> layer{};
  std::vector<BlendInput> inputs{};
};

// `clips` has one entry per asset clip name (null where the model has no such clip: it is left
// out and the others share its weight); `layerMasks` one per layer (LayerMaskWeights), or empty
// for no masks. Writes one transform per skeleton bone into `pose`.
void PoseFromController(const ControllerOutput& output, std::span<const AnimationClip* const> clips,
                        const Skeleton& skeleton, std::span<const std::vector<float>> layerMasks,
                        ControllerPoseScratch& scratch, std::span<BoneTransform> pose);

}  // namespace ink
