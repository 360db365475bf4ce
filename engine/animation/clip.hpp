#pragma once
// An animation clip: per-bone translation, rotation and scale channels, each a list of key times
// (seconds, ascending) with one value per key. Bones without a channel keep their rest pose.

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace ink {

enum class Interpolation { Linear, Step };

template <class T>
struct Channel {
  std::vector<float> times{};
  std::vector<T> values{};
  Interpolation interpolation = Interpolation::Linear;

  bool Empty() const { return times.empty(); }
};

struct BoneChannels {
  int bone = 0;  // index into the skeleton the clip was made for
  Channel<glm::vec3> translation{};
  Channel<glm::quat> rotation{};
  Channel<glm::vec3> scale{};
};

// The parts of a rotation's slerp between two neighbouring keys that depend on the keys alone.
struct RotationArc {
  bool flip = false;   // the second key is negated to take the shorter arc
  bool near = false;   // the keys are so close that the slerp mixes them linearly
  float angle = 0.0f;  // between the keys after the flip
  float sinAngle = 0.0f;
};

// The rotation keys of the channels on one timeline side by side, key by key, with the arc from
// each key to the next: one sample reads two short runs of memory instead of a few words from
// every channel's own lists.
struct TimelineRotations {
  size_t width = 0;                 // rotation channels on the timeline
  std::vector<glm::quat> keys{};    // [key * width + slot]
  std::vector<RotationArc> arcs{};  // [key * width + slot], to key + 1
};

// Worked out once per clip (PrepareClip in sampling.hpp) so that sampling does not redo it
// every frame; empty for a clip not prepared, which samples to the same values.
struct ClipTables {
  // The distinct key-time lists (a model's channels mostly share one).
  std::vector<std::vector<float>> timelines{};
  // Per entry of `bones`: the timeline of its translation, rotation and scale (-1 when empty).
  std::vector<std::array<int, 3>> channelTimelines{};
  std::vector<TimelineRotations> rotations{};  // one per timeline
  // Per entry of `bones`: its rotation's slot on its timeline (-1: sampled from its own keys).
  std::vector<int> rotationSlots{};
};

struct AnimationClip {
  std::string name{};
  float duration = 0.0f;  // seconds
  std::vector<BoneChannels> bones{};
  // Made from the keys above: prepare the clip again after changing them.
  ClipTables tables{};
};

// Empty when every channel has as many values as times, times ascend, lie within 0..duration and
// every bone index is below boneCount; otherwise what is wrong.
std::string CheckClip(const AnimationClip& clip, int boneCount);

}  // namespace ink
