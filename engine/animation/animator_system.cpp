#include "engine/animation/animator_system.hpp"

#include <algorithm>

#include "engine/animation/animator.hpp"

namespace ink {

AnimatorSystem::~AnimatorSystem() {
  for (Animator* a : animators_)
    if (a) a->system_ = nullptr;
}

void AnimatorSystem::Register(Animator& animator) {
  animator.system_ = this;
  animators_.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
  animator.system_ = nullptr;
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  // During the pass the list is walked by index: leave a hole, closed once the pass ends.
  if (running_) {
    *it = nullptr;
    removed_ = true;
  } else {
    animators_.erase(it);
  }
}

void AnimatorSystem::Run(Phase, float dt) {
  running_ = true;
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) a->Animate(dt);
  running_ = false;
  if (removed_) {
    std::erase(animators_, nullptr);
    removed_ = false;
  }
}

}  // namespace ink
