#pragma once
// Opens the public tween classes to the code of engine/tween. Handles and the runner keep their
// cores behind protected members so that game code can neither reach a core nor hand one in;
// these two classes lift that for the insides through their static members.

#include <memory>

#include "engine/tween/tween.hpp"
#include "engine/tween/tween_system.hpp"

namespace ink::tween_detail {

class TweenCore;

class Handles final : public Sequence {
 public:
  // A handle of `core`, which the caller keeps alive (the runner or a sequence owns it).
  static Tween TweenOf(const std::shared_ptr<TweenCore>& core) { return Handles(core); }
  static Sequence SequenceOf(const std::shared_ptr<TweenCore>& core) { return Handles(core); }
  // The core behind `tween`, or null once nothing keeps it.
  using Tween::CoreOf;

 private:
  explicit Handles(const std::shared_ptr<TweenCore>& core) : Sequence(core) {}
};

class Runner final : public TweenSystem {
 public:
  Runner() = delete;

  // Starts running `core` on `system` and returns its handle.
  using TweenSystem::Play;
};

}  // namespace ink::tween_detail
