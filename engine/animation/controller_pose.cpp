/*
 * Turns the clips a controller chose into one skeleton pose. The pose starts as the bind pose;
 * then, layer by layer from the base up, clips are sampled into scratch arrays, blended into
 * scratch.layer and laid over what is already there, so layer order matters.
 */
#include "engine/animation/controller_pose.hpp"

#include <algorithm>
#include <cassert>

#include "engine/animation/sampling.hpp"

namespace ink {

void PoseFromController(const ControllerOutput& output, std::span<const AnimationClip* const> clips,
                        const Skeleton& skeleton, std::span<const std::vector<float>> layerMasks,
                        ControllerPoseScratch& scratch, std::span<BoneTransform> pose) {
  const size_t bones = skeleton.bindPose.size();
  assert(pose.size() == bones && "one pose entry per bone");
  std::copy(skeleton.bindPose.begin(), skeleton.bindPose.end(), pose.begin());
  scratch.layer.resize(bones);
  for (size_t l = 0; l < output.layers.size(); ++l) {
    const LayerPlayback& layer = output.layers[l];
    // Grows but never shrinks, so a layer with fewer samples reuses the arrays of a larger one.
    if (scratch.samples.size() < layer.samples.size()) scratch.samples.resize(layer.samples.size());
    scratch.inputs.clear();
    for (size_t s = 0; s < layer.samples.size(); ++s) {
      const ClipSample& sample = layer.samples[s];
      const AnimationClip* clip =
          sample.clip >= 0 && static_cast<size_t>(sample.clip) < clips.size()
              ? clips[static_cast<size_t>(sample.clip)]
              : nullptr;
      if (clip == nullptr) continue;
      std::vector<BoneTransform>& sampled = scratch.samples[s];
      sampled.resize(bones);
      // The controller has already looped or clamped the time.
      SampleClip(*clip, sample.time, skeleton.bindPose, sampled, {.wrap = TimeWrap::Clamp});
      scratch.inputs.push_back({.pose = sampled, .weight = sample.weight, .boneWeights = {}});
    }
    // With no playable clip the layer leaves the pose as it is; for the base that is the bind
    // pose.
    if (scratch.inputs.empty()) continue;
    BlendPoses(scratch.inputs, skeleton.bindPose, scratch.layer);
    // Layers past the end of layerMasks get an empty mask.
    const std::span<const float> mask =
        l < layerMasks.size() ? std::span<const float>(layerMasks[l]) : std::span<const float>();
    OverlayPose(pose, scratch.layer, l == 0 ? 1.0f : layer.weight, mask);
  }
}

}  // namespace ink
