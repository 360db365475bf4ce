#pragma once
// Inside the tweens: one timeline object per tween or sequence. Private to engine/tween.
//
// A tween's own time runs from 0: first its delay, then `loops` runs of `duration`. GoTo moves
// it to a time, starting it (reading the start values, OnStart) when the delay is over, writing
// the value, OnUpdate, and OnComplete when it reaches its end. A sequence's items are driven
// from the sequence's time.

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/color.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

namespace ink::tween_detail {

// Time slack for landing on an end: a tween of 0.5 s ends in the 30th frame of 1/60 s even
// though thirty float steps sum to a hair below or above 0.5.
inline constexpr double kTimeSlack = 1e-6;

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;  // -1: without end
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float easeParameter = 0.0f;
  bool relative = false;
  std::function<void()> onStart, onUpdate, onComplete;

  // The target: what KillTweensOf compares, and whose end ends the tween.
  const void* targetKey = nullptr;
  std::weak_ptr<const void> targetAlive;
  bool hasTarget = false;

  double time = 0.0;
  bool started = false;
  bool completed = false;
  bool killed = false;
  bool nested = false;  // placed in a sequence, which drives it

  bool Ended() const { return completed || killed; }
  bool TargetGone() const { return hasTarget && targetAlive.expired(); }
  bool Endless() const { return loops < 0; }
  // Delay plus all loops; meaningless for an endless tween.
  double TotalTime() const;

  // Moves the tween forward to `t` (its own time), running its callbacks.
  void GoTo(double t);
  // Shows the tween at `t` without callbacks (sequences playing backwards or rewinding).
  void Seek(double t);
  // Jumps to the end with callbacks, then ends (an endless tween only ends).
  void Complete();

  // Marks this tween (and, in a sequence, the items) of `key` as killed.
  virtual void KillOf(const void* key);

 protected:
  // Reads the start values when the tween starts.
  virtual void Capture() = 0;
  // Shows the state `played` seconds after the delay (0..loops * duration).
  virtual void Render(double played) = 0;
  // The eased share 0..1 of the current loop at `played`, with yoyo loops running backwards.
  float EasedShare(double played) const;
  // The loop number and the time within it at `played` (the end of the last loop at the end).
  void LoopAt(double played, int& loop, double& within) const;
};

// Mixing of the tweened value types: the shares 0 and 1 give exactly a and b.
inline float Mix(float a, float b, float t) {
  return a * (1.0f - t) + b * t;
}
inline glm::vec2 Mix(glm::vec2 a, glm::vec2 b, float t) {
  return a * (1.0f - t) + b * t;
}
inline glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
  return a * (1.0f - t) + b * t;
}
inline Color Mix(const Color& a, const Color& b, float t) {
  return Color(a.ToVec4() * (1.0f - t) + b.ToVec4() * t);
}
// Along the shorter arc; shares outside 0..1 (overshooting eases) carry on along the arc.
glm::quat Mix(const glm::quat& a, const glm::quat& b, float t);

inline float Offset(float a, float b) {
  return a + b;
}
inline glm::vec2 Offset(glm::vec2 a, glm::vec2 b) {
  return a + b;
}
inline glm::vec3 Offset(const glm::vec3& a, const glm::vec3& b) {
  return a + b;
}
inline Color Offset(const Color& a, const Color& b) {
  return Color(a.ToVec4() + b.ToVec4());
}
inline glm::quat Offset(const glm::quat& a, const glm::quat& b) {
  return a * b;
}

// A tween of one value read and written through a getter and a setter.
template <class T>
class ValueCore final : public TweenCore {
 public:
  std::function<T()> get;
  std::function<void(const T&)> set;
  T given{};
  // When set, works out the end value from the start value (look-at rotations).
  std::function<T(const T&)> resolveEnd;
  // Rounds every value written to a whole number (float-based values).
  bool snapping = false;

 protected:
  void Capture() override {
    start_ = get();
    if (resolveEnd) {
      end_ = resolveEnd(start_);
    } else {
      end_ = relative ? Offset(start_, given) : given;
    }
  }
  void Render(double played) override {
    T value = Mix(start_, end_, EasedShare(played));
    if constexpr (std::is_same_v<T, float>) {
      if (snapping) value = std::round(value);
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>) {
      if (snapping) value = glm::round(value);
    }
    set(value);
  }

 private:
  T start_{}, end_{};
};

// Whole numbers tween through floats and round to the nearest.
template <>
class ValueCore<int> final : public TweenCore {
 public:
  std::function<int()> get;
  std::function<void(const int&)> set;
  int given = 0;
  std::function<int(const int&)> resolveEnd;
  bool snapping = true;

 protected:
  void Capture() override {
    start_ = get();
    end_ = resolveEnd ? resolveEnd(start_) : relative ? start_ + given : given;
  }
  void Render(double played) override {
    const float v = Mix(static_cast<float>(start_), static_cast<float>(end_), EasedShare(played));
    set(static_cast<int>(std::lround(v)));
  }

 private:
  int start_ = 0, end_ = 0;
};

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  struct Item {
    double at = 0.0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
  };

  // Places an item, keeping items ordered by time (then by the order added).
  void Place(Item item);
  void Extend(double seconds) { length_ += seconds; }
  void ShiftAll(double seconds);
  double Length() const { return length_; }
  double LastPlaced() const { return lastPlaced_; }

  void KillOf(const void* key) override;

 protected:
  void Capture() override {}
  void Render(double played) override;

 private:
  // Drives the items from sequence position `from` to `to` (either direction).
  void Drive(double from, double to);
  void Rewind();
  double Position(int loop, double within) const;

  std::vector<Item> items_;
  double length_ = 0.0;
  double lastPlaced_ = 0.0;
  int loop_ = 0;
  double position_ = -1.0;  // before the start: items at 0 have not run yet
};

}  // namespace ink::tween_detail
