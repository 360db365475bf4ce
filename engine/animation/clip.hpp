#pragma once
// An animation clip: per-bone translation, rotation and scale channels, each a list of key times
// (seconds, ascending) with one value per key. Bones without a channel keep their rest pose.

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

struct AnimationClip {
  std::string name{};
  float duration = 0.0f;  // seconds
  std::vector<BoneChannels> bones{};
};

// Empty when every channel has as many values as times, times ascend, lie within 0..duration and
// every bone index is below boneCount; otherwise what is wrong.
std::string CheckClip(const AnimationClip& clip, int boneCount);

}  // namespace ink
