#pragma once
// One pooled effect: notices when its particles have died and hands itself back through
// onCompleteEvent (the pool adds its Put there).

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink {
class ParticleSystem;
}  // namespace ink

namespace ink::game {

class PooledParticle : public Component {
 public:
  Ref<ParticleSystem> ps;
  std::vector<std::function<void(PooledParticle*)>> onCompleteEvent;
  glm::vec3 originalScale{1.0f};

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace ink::game
