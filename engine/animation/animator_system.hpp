#pragma once
// The scene's animation pass (Phase::Animation): every enabled animator on an active object, in
// the order they became active.

#include <vector>

#include "engine/core/system.hpp"

namespace ink {

class Animator;
class Scene;

class AnimatorSystem final : public System {
 public:
  explicit AnimatorSystem(Scene&) : System({{Phase::Animation, system_rank::kAnimators}}) {}
  ~AnimatorSystem() override;

  void Register(Animator& animator);
  void Unregister(Animator& animator);
  void Run(Phase phase, float dt) override;

 private:
  std::vector<Animator*> animators_;
  bool running_ = false;
  bool removed_ = false;  // an animator left during the pass: its slot is null until it ends
};

}  // namespace ink
