/*
 * Implements the handles, which hold a weak pointer and act on the shared core behind it. Nearly
 * every call first goes through Live or LiveSequence, which give null for a core that is gone,
 * completed or killed, and the call then does nothing. Setters only store values that the core
 * uses when it is next driven. Sequence calls work out a time, check the tween with Placeable and
 * hand an item to the SequenceCore.
 */
#include "engine/tween/tween.hpp"

#include "engine/core/object.hpp"
#include "engine/tween/detail/handles.hpp"
#include "engine/tween/detail/tween_core.hpp"

namespace ink {

using tween_detail::SequenceCore;
using tween_detail::TweenCore;

namespace {
// The core while it can still be changed.
std::shared_ptr<TweenCore> Live(const std::weak_ptr<TweenCore>& weak) {
  // The shared pointer returned keeps the core alive for the whole call, even if a callback makes
  // its other holders let go.
  auto core = weak.lock();
  return core && !core->Ended() ? core : nullptr;
}
}  // namespace

bool Tween::IsActive() const {
  return Live(core_) != nullptr;
}

bool Tween::IsStarted() const {
  auto core = Live(core_);
  return core && core->started;
}

Tween& Tween::SetEase(Ease ease, float parameter) {
  if (auto core = Live(core_)) {
    core->ease = ease;
    core->easeParameter = parameter;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // The delay is part of the tween's own time, so changing it after the start would move the value
  // to another point; a late call is ignored. Negative delays become 0.
  if (auto core = Live(core_); core && !core->started) core->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto core = Live(core_)) {
    // A sequence needs items of finite length, so -1 becomes 1 for a nested tween. Zero loops also
    // count as one.
    core->loops = loops < 0 ? (core->nested ? 1 : -1) : (loops == 0 ? 1 : loops);
    core->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // The end value is fixed when the tween starts, so a later change could not take effect.
  if (auto core = Live(core_); core && !core->started) core->relative = relative;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  if (auto core = Live(core_)) {
    // hasTarget tells a tween without a target from one whose target has expired; both have an
    // empty targetAlive. Passing null therefore unties the tween and does not end it.
    core->hasTarget = target != nullptr;
    core->targetKey = target;
    core->targetAlive.reset();
    if (target) core->targetAlive = target->weak_from_this();
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (auto core = Live(core_)) core->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto core = Live(core_)) core->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto core = Live(core_)) core->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  auto core = Live(core_);
  if (!core) return;
  if (complete) {
    core->Complete();
  } else {
    // Only marks the core; the system drops it from its list after a later pass. No callback runs.
    core->killed = true;
  }
}

float Tween::Duration() const {
  // Locks directly, so an ended core still gives its duration while something holds it.
  auto core = core_.lock();
  return core ? core->duration : 0.0f;
}

namespace {
std::shared_ptr<SequenceCore> LiveSequence(const std::weak_ptr<TweenCore>& weak) {
  // The cast is unchecked: a Sequence handle must be made from a SequenceCore.
  return std::static_pointer_cast<SequenceCore>(Live(weak));
}
// A tween that may still be placed in a sequence: playing, and in no sequence yet.
std::shared_ptr<TweenCore> Placeable(const Tween& tween, const SequenceCore* into) {
  auto core = tween_detail::Handles::CoreOf(tween);
  // A tween in two sequences would be driven twice, and a sequence placed in itself would drive
  // itself without end.
  if (!core || core->Ended() || core->nested || core.get() == into) return nullptr;
  return core;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  auto seq = LiveSequence(core_);
  if (!seq) return *this;
  if (auto core = Placeable(tween, seq.get())) seq->Place({seq->Length(), core, {}});
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  auto seq = LiveSequence(core_);
  if (!seq) return *this;
  // An interval only extends the length, so Join after AppendInterval still starts with the last
  // placed item, not after the gap.
  if (auto core = Placeable(tween, seq.get())) seq->Place({seq->LastPlaced(), core, {}});
  return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  auto seq = LiveSequence(core_);
  if (!seq) return *this;
  if (auto core = Placeable(tween, seq.get())) seq->Place({seconds, core, {}});
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto seq = LiveSequence(core_); seq && seconds > 0) seq->Extend(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto seq = LiveSequence(core_); seq && seconds > 0) seq->ShiftAll(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // The null tween marks the item as a callback. On an empty sequence, AppendInterval(1.5f)
  // followed by this puts it at 1.5.
  if (auto seq = LiveSequence(core_)) seq->Place({seq->Length(), nullptr, std::move(callback)});
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  if (auto seq = LiveSequence(core_)) seq->Place({seconds, nullptr, std::move(callback)});
  return *this;
}

}  // namespace ink
