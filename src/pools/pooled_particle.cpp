#include "src/pools/pooled_particle.hpp"

#include "engine/render/particle_system.hpp"

namespace ink::game {

void PooledParticle::Awake() {
  originalScale = GetGameObject().LocalScale();
  // The effect needs a particle system on its own object; content that forgot it gets one.
  if (!GetGameObject().GetComponent<ParticleSystem>())
    GetGameObject().AddComponent<ParticleSystem>();
}

void PooledParticle::Start() {
  ps = GetGameObject().GetComponent<ParticleSystem>();
}

void PooledParticle::Update() {
  if (!ps || ps->IsAlive(true)) return;
  // A listener may take the effect out of play (Put deactivates it): call the ones present now.
  const auto listeners = onCompleteEvent;
  for (const auto& listener : listeners) listener(this);
}

}  // namespace ink::game
