#pragma once
// The engine's tween runner (an engine-level system, kept across scene loads): advances every
// playing tween by the frame time in the tweens phase. Get it with engine.GetSystem<TweenSystem>();
// the DO... functions of transform_tweens.hpp, canvas_tweens.hpp and material_tweens.hpp find it
// from their target.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/system.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"

namespace ink {

class TweenSystem : public System {
 public:
  explicit TweenSystem(Engine&) : System({{Phase::Tweens, system_rank::kTweens}}) {}
  ~TweenSystem() override;

  // Advances every playing tween by dt and runs the callbacks that fall due.
  void Tweens(float dt);
  void Run(Phase, float dt) override { Tweens(dt); }

  // Plain values through a getter and a setter, without a target (see Tween::SetTarget).
  Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  // Rounded to whole numbers.
  Tween To(std::function<int()> get, std::function<void(int)> set, int end, float duration);
  Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
           float duration);
  Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
           float duration);
  Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
  // An empty sequence, playing (fill it in the same frame).
  Sequence NewSequence();

  // Kills every tween whose target is `target`, also inside sequences, without callbacks;
  // returns how many were playing at the top level.
  int KillTweensOf(const void* target);
  // Kills every tween without callbacks.
  void KillAll();
  // Tweens playing at the top level (not counting those inside sequences).
  int PlayingCount() const;

 protected:
  // Starts running a tween made by the DO... functions (through detail/handles.hpp).
  static Tween Play(TweenSystem& system, std::shared_ptr<tween_detail::TweenCore> core);

 private:
  std::vector<std::shared_ptr<tween_detail::TweenCore>> playing_;
};

// Shorthands on the engine's runner.
Tween DOTo(Engine& engine, std::function<float()> get, std::function<void(float)> set, float end,
           float duration);
Tween DOTo(Engine& engine, std::function<int()> get, std::function<void(int)> set, int end,
           float duration);
Tween DOTo(Engine& engine, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
           glm::vec3 end, float duration);
Tween DOTo(Engine& engine, std::function<Color()> get, std::function<void(Color)> set, Color end,
           float duration);
Sequence NewSequence(Engine& engine);
// Kills the tweens of a scene object or component (see TweenSystem::KillTweensOf).
int KillTweensOf(Object* target);

}  // namespace ink
