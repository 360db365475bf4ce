#include "engine/animation/sampling.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <glm/gtc/constants.hpp>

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

// The first half of glm::slerp: what depends on the two keys only.
RotationArc ArcBetween(const glm::quat& x, const glm::quat& y) {
  RotationArc arc;
  float cosTheta = glm::dot(x, y);
  if (cosTheta < 0.0f) {
    arc.flip = true;
    cosTheta = -cosTheta;
  }
  arc.near = cosTheta > 1.0f - glm::epsilon<float>();
  if (!arc.near) {
    arc.angle = std::acos(cosTheta);
    arc.sinAngle = std::sin(arc.angle);
  }
  return arc;
}

// The second half of glm::slerp, step for step, so that the floats come out the same.
glm::quat SlerpOnArc(const glm::quat& x, const glm::quat& y, const RotationArc& arc, float a) {
  const glm::quat z = arc.flip ? -y : y;
  if (arc.near)
    return {glm::mix(x.w, z.w, a), glm::mix(x.x, z.x, a), glm::mix(x.y, z.y, a),
            glm::mix(x.z, z.z, a)};
  return (std::sin((1.0f - a) * arc.angle) * x + std::sin(a * arc.angle) * z) / arc.sinAngle;
}

glm::vec3 SampleVec(const Channel<glm::vec3>& c, KeySpan k) {
  if (c.interpolation == Interpolation::Step || k.t <= 0.0f) return c.values[k.index];
  return glm::mix(c.values[k.index], c.values[k.index + 1], k.t);
}

glm::quat SampleQuat(const Channel<glm::quat>& c, KeySpan k, RotationInterpolation how,
                     const std::vector<RotationArc>* arcs) {
  if (c.interpolation == Interpolation::Step || k.t <= 0.0f) return c.values[k.index];
  const glm::quat& a = c.values[k.index];
  const glm::quat& b = c.values[k.index + 1];
  if (how == RotationInterpolation::Nlerp) return Nlerp(a, b, k.t);
  // Same as Slerp(a, b, t).
  if (arcs != nullptr && k.index < arcs->size())
    return glm::normalize(SlerpOnArc(a, b, (*arcs)[k.index], Clamp01(k.t)));
  return Slerp(a, b, k.t);
}

// Up to this many distinct key-time lists are searched once per sampling instead of per channel.
constexpr size_t kSharedTimelines = 8;

int TimelineOf(std::vector<std::vector<float>>& timelines, const std::vector<float>& times) {
  if (times.empty()) return -1;
  const auto found = std::find(timelines.begin(), timelines.end(), times);
  if (found != timelines.end()) return static_cast<int>(found - timelines.begin());
  timelines.push_back(times);
  return static_cast<int>(timelines.size()) - 1;
}

}  // namespace

float WrapClipTime(float time, float duration, TimeWrap wrap) {
  if (!(duration > 0.0f) || !std::isfinite(time)) return 0.0f;
  if (wrap == TimeWrap::Clamp) return std::clamp(time, 0.0f, duration);
  float t = std::fmod(time, duration);
  if (t < 0.0f) t += duration;
  return t >= duration ? 0.0f : t;
}

void PrepareClip(AnimationClip& clip) {
  ClipTables tables;
  for (const BoneChannels& b : clip.bones) {
    tables.channelTimelines.push_back({TimelineOf(tables.timelines, b.translation.times),
                                       TimelineOf(tables.timelines, b.rotation.times),
                                       TimelineOf(tables.timelines, b.scale.times)});
    std::vector<RotationArc>& arcs = tables.rotationArcs.emplace_back();
    const std::vector<glm::quat>& keys = b.rotation.values;
    for (size_t k = 0; k + 1 < keys.size(); ++k) arcs.push_back(ArcBetween(keys[k], keys[k + 1]));
  }
  clip.tables = std::move(tables);
}

void SampleClip(const AnimationClip& clip, float time, std::span<const BoneTransform> rest,
                std::span<BoneTransform> out, const SamplingOptions& options) {
  assert(rest.size() == out.size() && "a rest transform for every output bone");
  std::copy(rest.begin(), rest.end(), out.begin());
  const float t = WrapClipTime(time, clip.duration, options.wrap);
  const ClipTables& tables = clip.tables;
  const bool prepared = tables.channelTimelines.size() == clip.bones.size() &&
                        tables.rotationArcs.size() == clip.bones.size();
  const bool shared = prepared && tables.timelines.size() <= kSharedTimelines;
  std::array<KeySpan, kSharedTimelines> spans{};
  if (shared)
    for (size_t i = 0; i < tables.timelines.size(); ++i)
      spans[i] = FindKeys(tables.timelines[i], t);
  for (size_t i = 0; i < clip.bones.size(); ++i) {
    const BoneChannels& b = clip.bones[i];
    if (b.bone < 0 || static_cast<size_t>(b.bone) >= out.size()) continue;
    // The span on the channel's shared timeline, or a search of its own.
    auto keys = [&](const std::vector<float>& times, size_t which) {
      const int line = shared ? tables.channelTimelines[i][which] : -1;
      return line >= 0 ? spans[static_cast<size_t>(line)] : FindKeys(times, t);
    };
    BoneTransform& pose = out[static_cast<size_t>(b.bone)];
    if (!b.translation.Empty())
      pose.translation = SampleVec(b.translation, keys(b.translation.times, 0));
    if (!b.rotation.Empty())
      pose.rotation = SampleQuat(b.rotation, keys(b.rotation.times, 1), options.rotation,
                                 prepared ? &tables.rotationArcs[i] : nullptr);
    if (!b.scale.Empty()) pose.scale = SampleVec(b.scale, keys(b.scale.times, 2));
  }
}

}  // namespace ink
