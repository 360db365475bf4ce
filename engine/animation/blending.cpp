#include "engine/animation/blending.hpp"

#include <algorithm>
#include <cassert>

#include "engine/math/math.hpp"

namespace ink {
namespace {

float MaskFactor(std::span<const float> mask, size_t bone) {
  return mask.empty() ? 1.0f : (bone < mask.size() ? std::max(0.0f, mask[bone]) : 0.0f);
}

// Running weighted sums for one bone.
struct Accumulator {
  glm::vec3 translation{0.0f};
  glm::vec4 rotation{0.0f};
  glm::vec3 scale{0.0f};
  float weight = 0.0f;

  void Add(const BoneTransform& t, float w) {
    if (w <= 0.0f) return;
    glm::vec4 q(t.rotation.x, t.rotation.y, t.rotation.z, t.rotation.w);
    // q and -q are the same rotation: keep every contribution on the first one's side.
    if (weight > 0.0f && glm::dot(q, rotation) < 0.0f) q = -q;
    translation += t.translation * w;
    rotation += q * w;
    scale += t.scale * w;
    weight += w;
  }

  BoneTransform Result() const {
    const glm::vec4 q = glm::normalize(rotation);
    return {translation / weight, glm::quat(q.w, q.x, q.y, q.z), scale / weight};
  }
};

}  // namespace

void BlendPoses(std::span<const BlendInput> inputs, std::span<const BoneTransform> rest,
                std::span<BoneTransform> out) {
  assert(rest.size() == out.size() && "a rest transform for every output bone");
  // One clip on every bone (a state playing on its own): the pose as it is.
  if (inputs.size() == 1 && inputs[0].weight >= kBlendWeightThreshold &&
      inputs[0].boneWeights.empty() && inputs[0].pose.size() >= out.size()) {
    for (size_t bone = 0; bone < out.size(); ++bone) {
      const BoneTransform& t = inputs[0].pose[bone];
      out[bone] = {t.translation, glm::normalize(t.rotation), t.scale};
    }
    return;
  }
  for (size_t bone = 0; bone < out.size(); ++bone) {
    Accumulator acc;
    for (const BlendInput& in : inputs) {
      if (bone >= in.pose.size()) continue;
      acc.Add(in.pose[bone], std::max(0.0f, in.weight) * MaskFactor(in.boneWeights, bone));
    }
    if (acc.weight < kBlendWeightThreshold) acc.Add(rest[bone], kBlendWeightThreshold - acc.weight);
    out[bone] = acc.Result();
  }
}

void OverlayPose(std::span<BoneTransform> inOut, std::span<const BoneTransform> layer, float weight,
                 std::span<const float> boneWeights) {
  const size_t count = std::min(inOut.size(), layer.size());
  for (size_t bone = 0; bone < count; ++bone) {
    const float w = Clamp01(weight * MaskFactor(boneWeights, bone));
    if (w <= 0.0f) continue;
    BoneTransform& b = inOut[bone];
    const BoneTransform& l = layer[bone];
    if (w >= 1.0f) {
      // Fully over: the layer's rotation, on the same side as the one it replaces.
      b.translation = l.translation;
      b.rotation =
          glm::normalize(glm::dot(b.rotation, l.rotation) < 0.0f ? -l.rotation : l.rotation);
      b.scale = l.scale;
      continue;
    }
    b.translation = glm::mix(b.translation, l.translation, w);
    b.rotation = Nlerp(b.rotation, l.rotation, w);
    b.scale = glm::mix(b.scale, l.scale, w);
  }
}

}  // namespace ink
