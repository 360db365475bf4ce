/*
 * Turns a clip's keyframes into one local transform per animated bone at a given time. PrepareClip
 * merges equal key-time lists into shared timelines and lays the linear rotation keys of each
 * timeline out row by row, with the arc to the next key worked out ahead. SampleClip wraps the
 * time, finds the surrounding keys and interpolates each channel, using those tables when their
 * sizes fit the clip and the channel's own keys otherwise. Both routes have to give the same
 * floats, so a change to the interpolation on one side needs its match on the other.
 */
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
  // Finds the first key strictly later than the time, so a time exactly on a key starts that key's
  // span with t = 0. With keys at 0, 1 and 3 and time 2, after is 2, before is 1 and t is (2 - 1)
  // / 2 = 0.5. An empty list or a time before the first key gives key 0, and a time at or past the
  // last key gives the last one with t = 0.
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
  // q and -q are the same rotation. A negative dot product means the negated key is the closer
  // one, and going there takes the shorter arc.
  if (cosTheta < 0.0f) {
    arc.flip = true;
    cosTheta = -cosTheta;
  }
  // For almost equal keys the sine of the angle nears zero and could not serve as the divisor in
  // SlerpOnArc, which blends such keys linearly instead.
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
  // FindKeys gives t = 0 at the last key, so this return also keeps index + 1 inside the list.
  if (c.interpolation == Interpolation::Step || k.t <= 0.0f) return c.values[k.index];
  return glm::mix(c.values[k.index], c.values[k.index + 1], k.t);
}

// A linear rotation between two keys, from the keys' own lists or from a timeline's side-by-side
// copy of them (`arc` set), which give the same floats.
glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float t, RotationInterpolation how,
                      const RotationArc* arc) {
  if (how == RotationInterpolation::Nlerp) return Nlerp(a, b, t);
  // Same as Slerp(a, b, t).
  if (arc != nullptr) return glm::normalize(SlerpOnArc(a, b, *arc, Clamp01(t)));
  return Slerp(a, b, t);
}

glm::quat SampleQuat(const Channel<glm::quat>& c, KeySpan k, RotationInterpolation how) {
  if (c.interpolation == Interpolation::Step || k.t <= 0.0f) return c.values[k.index];
  return Interpolate(c.values[k.index], c.values[k.index + 1], k.t, how, nullptr);
}

// Up to this many distinct key-time lists are searched once per sampling instead of per channel.
constexpr size_t kSharedTimelines = 8;

// Returns the index of an equal list, adding it if it is new, or -1 for a channel without keys.
// Lists match only when every time is exactly equal: {0, 1}, {0, 1}, {0, 2} get 0, 0 and 1.
int TimelineOf(std::vector<std::vector<float>>& timelines, const std::vector<float>& times) {
  if (times.empty()) return -1;
  const auto found = std::find(timelines.begin(), timelines.end(), times);
  if (found != timelines.end()) return static_cast<int>(found - timelines.begin());
  timelines.push_back(times);
  return static_cast<int>(timelines.size()) - 1;
}

}  // namespace

float WrapClipTime(float time, float duration, TimeWrap wrap) {
  // Written as a negation so that a NaN duration is caught along with zero and negative ones.
  if (!(duration > 0.0f) || !std::isfinite(time)) return 0.0f;
  if (wrap == TimeWrap::Clamp) return std::clamp(time, 0.0f, duration);
  // fmod keeps the sign of the time: -0.5 in a clip of 2 seconds stays -0.5 and becomes 1.5 below.
  float t = std::fmod(time, duration);
  if (t < 0.0f) t += duration;
  // Adding the duration to a tiny negative remainder can round to the duration itself, which lies
  // outside the looped range.
  return t >= duration ? 0.0f : t;
}

void PrepareClip(AnimationClip& clip) {
  ClipTables tables;
  for (const BoneChannels& b : clip.bones)
    tables.channelTimelines.push_back({TimelineOf(tables.timelines, b.translation.times),
                                       TimelineOf(tables.timelines, b.rotation.times),
                                       TimelineOf(tables.timelines, b.scale.times)});
  tables.rotations.resize(tables.timelines.size());
  for (size_t i = 0; i < clip.bones.size(); ++i) {
    const Channel<glm::quat>& rotation = clip.bones[i].rotation;
    const int line = tables.channelTimelines[i][1];
    // The copy below reads one value for each key time, so a rotation gets a slot only if the two
    // counts agree. Step rotations need no arcs and keep to their own keys.
    const bool slotted = line >= 0 && rotation.values.size() == rotation.times.size() &&
                         rotation.interpolation == Interpolation::Linear;
    // The old width becomes the slot and the new width the count so far: the first bone on a
    // timeline gets slot 0, the second slot 1.
    tables.rotationSlots.push_back(
        slotted ? static_cast<int>(tables.rotations[static_cast<size_t>(line)].width++) : -1);
  }
  for (size_t line = 0; line < tables.timelines.size(); ++line) {
    TimelineRotations& r = tables.rotations[line];
    const size_t keys = tables.timelines[line].size();
    // The width is the row stride, so every slot must be handed out before this point. With 3 keys
    // and 2 slots there are 6 entries, and key 1 of slot 1 sits at 1 * 2 + 1 = 3.
    r.keys.resize(keys * r.width);
    r.arcs.resize(keys * r.width);
    for (size_t i = 0; i < clip.bones.size(); ++i) {
      if (tables.rotationSlots[i] < 0 || tables.channelTimelines[i][1] != static_cast<int>(line))
        continue;
      const auto slot = static_cast<size_t>(tables.rotationSlots[i]);
      const std::vector<glm::quat>& values = clip.bones[i].rotation.values;
      for (size_t k = 0; k < keys; ++k) {
        r.keys[k * r.width + slot] = values[k];
        if (k + 1 < keys) r.arcs[k * r.width + slot] = ArcBetween(values[k], values[k + 1]);
      }
    }
  }
  clip.tables = std::move(tables);
}

void SampleClip(const AnimationClip& clip, float time, std::span<const BoneTransform> rest,
                std::span<BoneTransform> out, const SamplingOptions& options) {
  assert(rest.size() == out.size() && "a rest transform for every output bone");
  std::copy(rest.begin(), rest.end(), out.begin());
  const float t = WrapClipTime(time, clip.duration, options.wrap);
  const ClipTables& tables = clip.tables;
  // Only the table sizes are compared, so edited key times or values go unnoticed here until
  // PrepareClip runs again.
  const bool prepared = tables.channelTimelines.size() == clip.bones.size() &&
                        tables.rotationSlots.size() == clip.bones.size() &&
                        tables.rotations.size() == tables.timelines.size();
  // The spans live in a fixed array. With more timelines than it holds, each channel searches its
  // own times, while prepared rotations still use their slots.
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
    if (!b.rotation.Empty()) {
      const KeySpan k = keys(b.rotation.times, 1);
      const int slot = prepared ? tables.rotationSlots[i] : -1;
      // At t = 0 the key itself is the answer, and the last key has no row after it to blend with.
      if (slot >= 0 && k.t > 0.0f) {
        const TimelineRotations& r =
            tables.rotations[static_cast<size_t>(tables.channelTimelines[i][1])];
        // Rows are keys and columns are slots, so the same bone's next key lies exactly one width
        // further on.
        const size_t at = k.index * r.width + static_cast<size_t>(slot);
        assert(at + r.width < r.keys.size() && "the clip was prepared with these keys");
        pose.rotation =
            Interpolate(r.keys[at], r.keys[at + r.width], k.t, options.rotation, &r.arcs[at]);
      } else {
        pose.rotation = SampleQuat(b.rotation, k, options.rotation);
      }
    }
    if (!b.scale.Empty()) pose.scale = SampleVec(b.scale, keys(b.scale.times, 2));
  }
}

}  // namespace ink
