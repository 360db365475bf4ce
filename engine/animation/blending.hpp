#pragma once
// Blending job: several weighted local poses → one. Each input may carry a per-bone weight mask
// (one factor per bone, empty for all bones), which is how a layer limits itself to part of the
// body. Per bone the effective weights are normalised; where they add up to almost nothing the
// rest pose fills in.

#include <span>

#include "engine/animation/skeleton.hpp"

namespace ink {

struct BlendInput {
  std::span<const BoneTransform> pose{};
  float weight = 1.0f;
  std::span<const float> boneWeights{};  // empty: every bone at full weight
};

// Below this summed weight a bone is topped up with the rest pose so the result stays defined.
inline constexpr float kBlendWeightThreshold = 0.1f;

// Writes the normalised weighted blend of `inputs` into `out`. Translations and scales are
// averaged; rotations are averaged with each flipped onto the first one's hemisphere, then
// normalised. All spans have one entry per bone.
void BlendPoses(std::span<const BlendInput> inputs, std::span<const BoneTransform> rest,
                std::span<BoneTransform> out);

// Lays `layer` over `inOut` with `weight` (0..1) times the bone's mask factor: 1 replaces the
// bone, 0 leaves it. This is how controller layers above the base combine.
void OverlayPose(std::span<BoneTransform> inOut, std::span<const BoneTransform> layer, float weight,
                 std::span<const float> boneWeights = {});

}  // namespace ink
