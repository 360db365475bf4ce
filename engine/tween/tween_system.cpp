/*
 * Owns the running tweens and moves them on by the frame time. To and NewSequence build a core,
 * and Play puts it in playing_ and returns a weak handle, so the list is what keeps a free tween
 * alive. Killing only sets flags; entries leave the list at the end of a pass in Tweens. A core
 * placed in a sequence also leaves it then, as the sequence drives it from there on. The free
 * functions at the end forward to the engine's TweenSystem.
 */
#include "engine/tween/tween_system.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/tween/detail/handles.hpp"
#include "engine/tween/detail/tween_core.hpp"

namespace ink {

using tween_detail::Handles;
using tween_detail::SequenceCore;
using tween_detail::TweenCore;
using tween_detail::ValueCore;

TweenSystem::~TweenSystem() = default;

Tween TweenSystem::Play(TweenSystem& system, std::shared_ptr<TweenCore> core) {
  // The handle is made first, because the next line moves the core away.
  Tween handle = Handles::TweenOf(core);
  system.playing_.push_back(std::move(core));
  return handle;
}

void TweenSystem::Tweens(float dt) {
  // Tweens made by callbacks during this pass join in the next frame.
  const size_t count = playing_.size();
  for (size_t i = 0; i < count; ++i) {
    // A callback may start a tween and make playing_ reallocate, so the loop goes by index and
    // holds its own shared pointer; a reference into the vector could dangle during GoTo.
    const std::shared_ptr<TweenCore> core = playing_[i];
    // Checked at each step, since an earlier callback in this pass may have killed this tween or
    // placed it in a sequence.
    if (core->Ended() || core->nested) continue;
    core->GoTo(core->time + dt);
  }
  // Removing entries only after the loop keeps the indices valid while callbacks run.
  std::erase_if(playing_, [](const auto& core) { return core->Ended() || core->nested; });
}

namespace {
template <class T, class Get, class Set>
std::shared_ptr<TweenCore> MakeValue(Get get, Set set, const T& end, float duration) {
  auto core = std::make_shared<ValueCore<T>>();
  core->get = std::move(get);
  // The wrapper lets a setter that takes its argument by value serve the core, which passes a
  // const reference.
  core->set = [set = std::move(set)](const T& v) { set(v); };
  core->given = end;
  core->duration = duration > 0 ? duration : 0;
  return core;
}
}  // namespace

Tween TweenSystem::To(std::function<float()> get, std::function<void(float)> set, float end,
                      float duration) {
  return Play(*this, MakeValue<float>(std::move(get), std::move(set), end, duration));
}

Tween TweenSystem::To(std::function<int()> get, std::function<void(int)> set, int end,
                      float duration) {
  return Play(*this, MakeValue<int>(std::move(get), std::move(set), end, duration));
}

Tween TweenSystem::To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                      glm::vec2 end, float duration) {
  return Play(*this, MakeValue<glm::vec2>(std::move(get), std::move(set), end, duration));
}

Tween TweenSystem::To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                      glm::vec3 end, float duration) {
  return Play(*this, MakeValue<glm::vec3>(std::move(get), std::move(set), end, duration));
}

Tween TweenSystem::To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                      float duration) {
  return Play(*this, MakeValue<Color>(std::move(get), std::move(set), end, duration));
}

Sequence TweenSystem::NewSequence() {
  auto core = std::make_shared<SequenceCore>();
  // Play gets a copy, as the core is still needed for the Sequence handle. The sequence is empty
  // now; items added before the next pass are in place when it first moves.
  Play(*this, core);
  return Handles::SequenceOf(core);
}

int TweenSystem::KillTweensOf(const void* target) {
  // Tweens without a target have a null key, so a null argument would match them all.
  if (!target) return 0;
  int killed = 0;
  for (const auto& core : playing_) {
    if (core->Ended() || core->nested) continue;
    // Counts only entries of the list itself. KillOf still goes to every running sequence to reach
    // its items: a sequence without a target that holds two matching tweens adds 0 to the result.
    if (core->targetKey == target) ++killed;
    core->KillOf(target);
  }
  return killed;
}

void TweenSystem::KillAll() {
  // No callbacks run. The items of a sequence stop with it, since nothing else drives them.
  for (const auto& core : playing_) core->killed = true;
}

int TweenSystem::PlayingCount() const {
  return static_cast<int>(std::count_if(playing_.begin(), playing_.end(), [](const auto& core) {
    // Ended and nested cores can linger in the list until the next pass, so its size would be too
    // high. A sequence counts as one, whatever it holds.
    return !core->Ended() && !core->nested;
  }));
}

Tween DOTo(Engine& engine, std::function<float()> get, std::function<void(float)> set, float end,
           float duration) {
  return engine.GetSystem<TweenSystem>().To(std::move(get), std::move(set), end, duration);
}

Tween DOTo(Engine& engine, std::function<int()> get, std::function<void(int)> set, int end,
           float duration) {
  return engine.GetSystem<TweenSystem>().To(std::move(get), std::move(set), end, duration);
}

Tween DOTo(Engine& engine, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
           glm::vec3 end, float duration) {
  return engine.GetSystem<TweenSystem>().To(std::move(get), std::move(set), end, duration);
}

Tween DOTo(Engine& engine, std::function<Color()> get, std::function<void(Color)> set, Color end,
           float duration) {
  return engine.GetSystem<TweenSystem>().To(std::move(get), std::move(set), end, duration);
}

Sequence NewSequence(Engine& engine) {
  return engine.GetSystem<TweenSystem>().NewSequence();
}

}  // namespace ink
