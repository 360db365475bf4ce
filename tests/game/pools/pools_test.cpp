// Object and particle pools: fill, order, refill, scale, and effects coming back by themselves.

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/particle_system.hpp"
#include "src/pools/default_object_pool.hpp"
#include "src/pools/destroy_after.hpp"
#include "src/pools/particle_object_pool.hpp"
#include "src/pools/pooled_particle.hpp"

namespace ink::game {
namespace {

// A short burst effect, as a template.
PrefabRef EffectTemplate(glm::vec3 scale = glm::vec3(1.0f)) {
  // The object is built outside any scene and serves purely as the source that the pool copies.
  auto root = std::make_shared<GameObject>("Fx");
  root->SetLocalScale(scale);
  auto* ps = root->AddComponent<ParticleSystem>();
  // With no play on awake, particles appear only if Spawn starts the system itself.
  ps->playOnAwake = false;
  // The effect has to end by itself to come back to the pool: four particles at time 0, none after
  // that, gone after 0.2 s or about 12 frames. A looping system would never finish.
  ps->looping = false;
  ps->duration = 0.1f;
  ps->rateOverTime = 0;
  ps->bursts = {{.time = 0, .count = 4}};
  ps->startLifetime = 0.2f;
  root->AddComponent<PooledParticle>();
  return std::make_shared<const Prefab>("Effects/Test", root);
}

// The template and the capacity are set here, but Init is left to the test, because it fills the
// pool from both.
struct EffectPool {
  Engine engine;
  ParticleObjectPool* pool;
  explicit EffectPool(int capacity, glm::vec3 scale = glm::vec3(1.0f)) {
    pool = engine.ActiveScene().CreateObject("Pool")->AddComponent<ParticleObjectPool>();
    pool->cubeTemplate = EffectTemplate(scale);
    pool->capacity = capacity;
  }
  PooledParticle* Front() const { return pool->pool.front().Get(); }
  // Stops after 120 frames, 2 s against an effect of about 0.2 s. If an effect fails to return,
  // the size check that follows fails instead of the test hanging.
  void RunUntilReady(size_t ready) {
    for (int i = 0; i < 120 && pool->pool.size() < ready; ++i) engine.Frame();
  }
};

TEST(ParticleObjectPool, RefillTopsTheReadyEffectsUpToCapacity) {
  EffectPool p(5);
  p.pool->Init();
  ASSERT_EQ(p.pool->pool.size(), 5u);
  for (const auto& effect : p.pool->pool) {
    EXPECT_FALSE(effect->GetGameObject().ActiveSelf());
    EXPECT_EQ(effect->GetGameObject().Parent(), &p.pool->GetGameObject());
  }
  p.pool->Spawn({1, 0, 0}, false);
  p.pool->Spawn({2, 0, 0}, false);
  p.pool->Refill();  // 3 ready: two new ones
  EXPECT_EQ(p.pool->pool.size(), 5u);
  p.RunUntilReady(7);  // the two playing effects come back by themselves
  EXPECT_EQ(p.pool->pool.size(), 7u);
  // Refill counts the ready effects and not those still playing. That is how a pool of capacity 5
  // got to 7: two were out when 3 was topped up to 5, and then both came back.
  p.pool->Refill();  // at or above capacity: nothing added, nothing removed
  EXPECT_EQ(p.pool->pool.size(), 7u);
  // Effects stay children of the pool while they play, so this count would reveal an extra copy.
  EXPECT_EQ(p.pool->GetGameObject().ChildCount(), 7);
}

TEST(ParticleObjectPool, EffectsComeOutInTheOrderTheyWentIn) {
  EffectPool p(2);
  p.pool->Init();
  PooledParticle* first = p.pool->pool[0].Get();
  PooledParticle* second = p.pool->pool[1].Get();
  p.pool->Spawn({}, false);
  p.pool->Spawn({}, false);
  // No frame has run since the spawns, so neither effect returns by itself and the order is the
  // one given here. It is the reverse of the first filling, which shows that the order of return
  // decides.
  p.pool->Put(second);
  p.pool->Put(first);
  EXPECT_EQ(p.Front(), second);
  p.pool->Spawn({}, false);
  EXPECT_EQ(p.Front(), first);
}

TEST(ParticleObjectPool, SpawnPlacesScalesAndPlaysAndTheEffectReturnsAtItsOwnSize) {
  EffectPool p(1, {2, 2, 2});
  p.pool->Init();
  PooledParticle* effect = p.Front();
  EXPECT_EQ(effect->originalScale, glm::vec3(2));
  // The flag asks for three times the effect's own size: 2 * 3 = 6. With false the size stays 2.
  p.pool->Spawn({3, 4, 5}, true);
  GameObject& go = effect->GetGameObject();
  EXPECT_TRUE(go.ActiveSelf());
  EXPECT_EQ(go.Position(), glm::vec3(3, 4, 5));
  EXPECT_EQ(go.LocalScale(), glm::vec3(6));
  EXPECT_TRUE(go.GetComponent<ParticleSystem>()->IsAlive(true));
  EXPECT_TRUE(p.pool->pool.empty());

  p.RunUntilReady(1);
  ASSERT_EQ(p.Front(), effect);
  EXPECT_FALSE(go.ActiveSelf());
  // The scale is reset on the way back. Without that, the next enlarged spawn would start from 6
  // and give 18.
  EXPECT_EQ(go.LocalScale(), glm::vec3(2));
  // Used again: at its own size, and it plays a new burst.
  p.pool->Spawn({0, 0, 0}, false);
  EXPECT_EQ(go.LocalScale(), glm::vec3(2));
  // The burst is emitted when the system advances, so one frame has to pass before particles can
  // be counted.
  p.engine.Frame();
  EXPECT_GT(go.GetComponent<ParticleSystem>()->particleCount(), 0);
}

TEST(ParticleObjectPool, SpawnOnAnEmptyPoolShowsAndCreatesNothing) {
  EffectPool p(0);
  p.pool->Init();
  // A new object could appear either at the scene's root or under the pool, so both places are
  // counted.
  const size_t roots = p.engine.ActiveScene().Roots().size();
  p.pool->Spawn({1, 1, 1}, true);
  EXPECT_EQ(p.engine.ActiveScene().Roots().size(), roots);
  EXPECT_EQ(p.pool->GetGameObject().ChildCount(), 0);
}

// Both settings are in place before a test calls InitPool, which reads them to make its copies.
struct ObjectPool {
  Engine engine;
  DefaultObjectPool* pool =
      engine.ActiveScene().CreateObject("Pool")->AddComponent<DefaultObjectPool>();
  ObjectPool() {
    pool->objectToPool =
        std::make_shared<const Prefab>("Labels/Plus", std::make_shared<GameObject>("Plus"));
    pool->poolCapacity = 3;
  }
};

TEST(DefaultObjectPool, EachInitPoolAddsCapacityCopiesHandedOutOldestFirst) {
  ObjectPool p;
  p.pool->InitPool();
  // Unlike Refill, InitPool ignores what is already there: 3 + 3 = 6.
  p.pool->InitPool();
  ASSERT_EQ(p.pool->queue.size(), 6u);
  std::vector<GameObject*> order;
  for (const auto& go : p.pool->queue) {
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(go->Parent(), &p.pool->GetGameObject());
    order.push_back(go.Get());
  }
  for (GameObject* expected : order) {
    GameObject* taken = p.pool->Take();
    EXPECT_EQ(taken, expected);
    EXPECT_TRUE(taken->ActiveSelf());
    EXPECT_EQ(taken->Parent(), &p.pool->GetGameObject());
  }
  // An empty pool gives null and does not grow, so callers have to check the result.
  EXPECT_EQ(p.pool->Take(), nullptr);
  EXPECT_TRUE(p.pool->queue.empty());
}

TEST(DefaultObjectPool, ReturnTakesAnyObjectBackToTheEndOfTheQueue) {
  ObjectPool p;
  p.pool->InitPool();
  // This object was not made by the pool; Return accepts it without asking where it came from.
  GameObject* stranger = p.engine.ActiveScene().CreateObject("Stranger");
  stranger->SetPosition({5, 0, 0});
  p.pool->Return(stranger);
  EXPECT_FALSE(stranger->ActiveSelf());
  EXPECT_EQ(stranger->Parent(), &p.pool->GetGameObject());
  // Return leaves the position alone, so whoever takes the object out again has to place it.
  EXPECT_EQ(stranger->Position(), glm::vec3(5, 0, 0));
  EXPECT_EQ(p.pool->queue.back().Get(), stranger);
}

TEST(DestroyAfter, RemovesItsObjectAfterTheDelay) {
  Engine engine;
  GameObject* go = engine.ActiveScene().CreateObject("Temporary");
  Ref<GameObject> ref(go);
  go->AddComponent<DestroyAfter>()->DestroyAfter1(0.5f);
  // The delay of 0.5 s is 30 frames. The checks at frames 24 and 36 leave six frames on either
  // side, so rounding of the frame time cannot decide the result.
  engine.RunFrames(24);  // 0.4 s
  EXPECT_TRUE(ref);
  engine.RunFrames(12);  // 0.6 s
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace ink::game
