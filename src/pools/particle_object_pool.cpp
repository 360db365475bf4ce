#include "src/pools/particle_object_pool.hpp"

#include "engine/core/scene.hpp"
#include "engine/render/particle_system.hpp"
#include "src/pools/pooled_particle.hpp"

namespace ink::game {

void ParticleObjectPool::Init() {
  Refill();
}

void ParticleObjectPool::Refill() {
  if (!cubeTemplate) return;
  const int missing = capacity - static_cast<int>(pool.size());
  for (int i = 0; i < missing; ++i) {
    GameObject* copy = GetScene().Instantiate(*cubeTemplate);
    auto* effect = copy->GetComponent<PooledParticle>();
    if (!effect) effect = copy->AddComponent<PooledParticle>();
    Ref<ParticleObjectPool> self(this);
    effect->onCompleteEvent.push_back([self](PooledParticle* done) {
      if (self) self->Put(done);
    });
    copy->SetActive(false);
    pool.push_back(effect);
    copy->SetParent(&GetGameObject(), true);
  }
}

void ParticleObjectPool::Spawn(const glm::vec3& position, bool scale) {
  // Effects destroyed by someone else while ready are skipped.
  while (!pool.empty() && !pool.front()) pool.pop_front();
  if (pool.empty()) return;
  PooledParticle* effect = pool.front().Get();
  pool.pop_front();
  GameObject& go = effect->GetGameObject();
  go.SetPosition(position);
  go.SetActive(true);
  if (scale) go.SetLocalScale(effect->originalScale * 3.0f);
  // Start() has not run yet on a first spawn: the particle system is looked up here as well.
  auto* ps = go.GetComponent<ParticleSystem>();
  if (ps) {
    // A finished cycle still counts as playing for Play(): stop first so a reused effect starts
    // a new one. A ready effect has no particles left, so nothing visible is cut short.
    ps->Stop(true);
    ps->Play(true);
  }
}

void ParticleObjectPool::Put(PooledParticle* pooledParticle) {
  if (!pooledParticle) return;
  pool.push_back(pooledParticle);
  pooledParticle->GetGameObject().SetLocalScale(pooledParticle->originalScale);
  pooledParticle->GetGameObject().SetActive(false);
}

}  // namespace ink::game
