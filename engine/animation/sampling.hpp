#pragma once
// Sampling job: a clip at one time → the local transforms of every bone.

#include <span>

#include "engine/animation/clip.hpp"
#include "engine/animation/skeleton.hpp"

namespace ink {

enum class TimeWrap { Clamp, Loop };
enum class RotationInterpolation { Slerp, Nlerp };

struct SamplingOptions {
  TimeWrap wrap = TimeWrap::Clamp;
  RotationInterpolation rotation = RotationInterpolation::Slerp;
};

// Time within the clip after clamping to 0..duration or wrapping into [0, duration).
float WrapClipTime(float time, float duration, TimeWrap wrap);

// Works out the clip's tables (clip.hpp) from its keys; sampling then gives the same values for
// less work. Call again after changing the keys.
void PrepareClip(AnimationClip& clip);

// Writes the clip's pose at `time` (seconds) into `out`, one entry per bone. Bones the clip does
// not animate, and channels the clip leaves empty, take `rest` (usually the bind pose).
// Rotations take the shorter arc between keys. `out` and `rest` have one entry per bone.
void SampleClip(const AnimationClip& clip, float time, std::span<const BoneTransform> rest,
                std::span<BoneTransform> out, const SamplingOptions& options = {});

}  // namespace ink
