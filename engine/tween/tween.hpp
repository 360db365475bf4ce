#pragma once
// Tween handles. A tween starts playing when it is made and advances in frame step 6 by the
// frame time; its callbacks run there. Its start value is read when it starts (after its delay).
// The last step lands exactly on the end value and OnComplete runs in that same frame. A tween
// whose target is destroyed dies silently; deactivating the target does not stop it.
//
// A handle is a weak reference: once the tween has ended or was killed every call on it does
// nothing, so handles may be kept and used at any time.
//
//   DOLocalMove(*coin, {0, 7, 0}, 0.5f).OnComplete([this] { Arrive(); });
//   NewSequence(GetEngine()).AppendCallback(show).AppendInterval(1.5f).AppendCallback(hide);

#include <functional>
#include <memory>

#include "engine/tween/ease.hpp"

namespace ink {

class Engine;
class Object;

namespace tween_detail {
class TweenCore;
}

enum class LoopType {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // every other loop runs back from the end value to the start value
};

class Tween {
 public:
  Tween() = default;

  // Playing or waiting in its delay; false once it has completed or was killed.
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  // Its delay is over and it has begun changing its value.
  bool IsStarted() const;

  // OutQuad unless set; `parameter` is the overshoot of OutBack or the flash count of Flash.
  Tween& SetEase(Ease ease, float parameter = 0.0f);
  Tween& SetDelay(float seconds);
  // `loops` runs in all (1 = once); -1 loops without end.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is taken as an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Ties the tween's life to `target` (DOTo tweens have none) and names it for KillTweensOf.
  Tween& SetTarget(Object* target);
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);

  // Stops the tween where it is; with `complete` it first jumps to its end and runs OnComplete
  // (an endless tween just stops).
  void Kill(bool complete = false);

  // Seconds of one loop, without the delay.
  float Duration() const;

 protected:
  // Handles are made and opened only inside engine/tween (detail/handles.hpp).
  explicit Tween(std::weak_ptr<tween_detail::TweenCore> core) : core_(std::move(core)) {}
  static std::shared_ptr<tween_detail::TweenCore> CoreOf(const Tween& tween) {
    return tween.core_.lock();
  }

  std::weak_ptr<tween_detail::TweenCore> core_;
};

// A timeline of tweens, intervals and callbacks; items at the same time run in the order added.
// Tweens placed in a sequence are driven by it only; an endless tween runs once there.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the current end of the sequence.
  Sequence& Append(const Tween& tween);
  // At the start time of the item placed last.
  Sequence& Join(const Tween& tween);
  // At `seconds` from the sequence's start.
  Sequence& Insert(float seconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  // Shifts everything already placed later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float seconds, std::function<void()> callback);

  Sequence& SetEase(Ease ease, float parameter = 0.0f) {
    Tween::SetEase(ease, parameter);
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
  }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::SetLoops(loops, type);
    return *this;
  }
  Sequence& SetTarget(Object* target) {
    Tween::SetTarget(target);
    return *this;
  }
  Sequence& OnStart(std::function<void()> callback) {
    Tween::OnStart(std::move(callback));
    return *this;
  }
  Sequence& OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
  }
  Sequence& OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
  }

 protected:
  explicit Sequence(std::weak_ptr<tween_detail::TweenCore> core) : Tween(std::move(core)) {}
};

}  // namespace ink
