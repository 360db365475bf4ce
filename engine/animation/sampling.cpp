#include "engine/animation/sampling.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/math/math.hpp"

namespace ink {
namespace {

// The key before `time` and how far the time lies towards the next key (0..1).
struct KeySpan {
  size_t index = 0;
  float t = 0.0f;
};

KeySpan FindKeys(const std::vector<float>& times, float time) {
  const auto next = std::upper_bound(times.begin(), times.end(), time);
  if (next == times.begin()) return {0, 0.0f};
  const size_t after = static_cast<size_t>(next - times.begin());
  if (after == times.size()) return {times.size() - 1, 0.0f};
  const size_t before = after - 1;
  const float gap = times[after] - times[before];
  return {before, gap > 0.0f ? (time - times[before]) / gap : 0.0f};
}

glm::vec3 SampleVec(const Channel<glm::vec3>& c, float time) {
  const KeySpan k = FindKeys(c.times, time);
  if (c.interpolation == Interpolation::Step || k.t <= 0.0f) return c.values[k.index];
  return glm::mix(c.values[k.index], c.values[k.index + 1], k.t);
}

glm::quat SampleQuat(const Channel<glm::quat>& c, float time, RotationInterpolation how) {
  const KeySpan k = FindKeys(c.times, time);
  if (c.interpolation == Interpolation::Step || k.t <= 0.0f) return c.values[k.index];
  const glm::quat& a = c.values[k.index];
  const glm::quat& b = c.values[k.index + 1];
  return how == RotationInterpolation::Slerp ? Slerp(a, b, k.t) : Nlerp(a, b, k.t);
}

}  // namespace

float WrapClipTime(float time, float duration, TimeWrap wrap) {
  if (!(duration > 0.0f) || !std::isfinite(time)) return 0.0f;
  if (wrap == TimeWrap::Clamp) return std::clamp(time, 0.0f, duration);
  float t = std::fmod(time, duration);
  if (t < 0.0f) t += duration;
  return t >= duration ? 0.0f : t;
}

void SampleClip(const AnimationClip& clip, float time, std::span<const BoneTransform> rest,
                std::span<BoneTransform> out, const SamplingOptions& options) {
  assert(rest.size() == out.size() && "a rest transform for every output bone");
  std::copy(rest.begin(), rest.end(), out.begin());
  const float t = WrapClipTime(time, clip.duration, options.wrap);
  for (const BoneChannels& b : clip.bones) {
    if (b.bone < 0 || static_cast<size_t>(b.bone) >= out.size()) continue;
    BoneTransform& pose = out[static_cast<size_t>(b.bone)];
    if (!b.translation.Empty()) pose.translation = SampleVec(b.translation, t);
    if (!b.rotation.Empty()) pose.rotation = SampleQuat(b.rotation, t, options.rotation);
    if (!b.scale.Empty()) pose.scale = SampleVec(b.scale, t);
  }
}

}  // namespace ink
