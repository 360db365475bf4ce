#pragma once
// Plays short particle effects (hits) at given positions from a pool of ready copies; each
// effect comes back by itself when its particles have died.

#include <deque>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"
#include "src/pools/pool_capacity.hpp"

namespace ink::game {

class PooledParticle;

class ParticleObjectPool : public Component {
 public:
  PrefabRef cubeTemplate;  // one effect: a PooledParticle and a particle system
  int capacity = 0;
  std::deque<Ref<PooledParticle>> pool;

  void VisitFields(FieldVisitor& v) override {
    v("cubeTemplate", cubeTemplate);
    v("capacity", capacity, Range{0, kMaxPoolCapacity});
  }

  void Init();
  // Tops the ready effects up to capacity (effects now playing are not counted).
  void Refill();
  // Plays the oldest ready effect at position (three times its size when scale is set); does
  // nothing when none is ready.
  void Spawn(const glm::vec3& position, bool scale);
  // Makes an effect ready again.
  void Put(PooledParticle* pooledParticle);
};

}  // namespace ink::game
