/*
 * Checks a clip's keys against its duration and a skeleton's bone count and returns the first
 * fault as text. CheckClip walks the bones and puts the bone index in front of what CheckChannel
 * reports.
 */
#include "engine/animation/clip.hpp"

#include <cmath>

namespace ink {
namespace {

template <class T>
std::string CheckChannel(const Channel<T>& channel, float duration, const char* what) {
  if (channel.times.size() != channel.values.size())
    return std::string(what) + " has " + std::to_string(channel.times.size()) + " times but " +
           std::to_string(channel.values.size()) + " values";
  for (size_t i = 0; i < channel.times.size(); ++i) {
    const float t = channel.times[i];
    // The small slack absorbs rounding: with a duration of 1, a key at 1.00005 passes and one at
    // 1.001 does not.
    if (!std::isfinite(t) || t < 0.0f || t > duration + 1e-4f)
      return std::string(what) + " key " + std::to_string(i) + " lies outside the clip";
    // Equal neighbouring times pass; just a step backwards is refused.
    if (i > 0 && t < channel.times[i - 1])
      return std::string(what) + " key times go backwards at key " + std::to_string(i);
  }
  return {};
}

}  // namespace

std::string CheckClip(const AnimationClip& clip, int boneCount) {
  if (!std::isfinite(clip.duration) || clip.duration < 0.0f) return "duration is not usable";
  for (const BoneChannels& b : clip.bones) {
    if (b.bone < 0 || b.bone >= boneCount)
      return "bone index " + std::to_string(b.bone) + " is out of range";
    // All three checks run before the first result is looked at; a translation fault is reported
    // ahead of a rotation one.
    for (const std::string& e : {CheckChannel(b.translation, clip.duration, "translation"),
                                 CheckChannel(b.rotation, clip.duration, "rotation"),
                                 CheckChannel(b.scale, clip.duration, "scale")})
      if (!e.empty()) return "bone " + std::to_string(b.bone) + ": " + e;
  }
  return {};
}

}  // namespace ink
