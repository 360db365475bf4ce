// The cost of filling the game's pools: copies of the hit effect into a particle pool and of a
// plain template into an object pool, per capacity. Filling should grow linearly with it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "src/game/game_setup.hpp"
#include "src/pools/default_object_pool.hpp"
#include "src/pools/particle_object_pool.hpp"

namespace {

// A fresh engine with the game registered, and one object to hold the pool; the previous one
// (and its pool) is torn down while the timer is paused.
ink::GameObject* FreshHolder(std::unique_ptr<ink::Engine>& engine) {
  engine.reset();
  engine = std::make_unique<ink::Engine>();
  ink::game::SetUpGame(*engine, INKFORGE_SOURCE_DIR "/content");
  return engine->ActiveScene().CreateObject("Pool");
}

void BM_FillParticlePool(benchmark::State& state) {
  std::unique_ptr<ink::Engine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    auto* pool = FreshHolder(engine)->AddComponent<ink::game::ParticleObjectPool>();
    pool->cubeTemplate = engine->Content().LoadPrefab("Effects/HitFx");
    pool->capacity = static_cast<int>(state.range(0));
    state.ResumeTiming();
    pool->Init();
    benchmark::DoNotOptimize(pool->pool.size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillParticlePool)->RangeMultiplier(4)->Range(256, 4096)->Complexity();

void BM_FillObjectPool(benchmark::State& state) {
  std::unique_ptr<ink::Engine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    auto* pool = FreshHolder(engine)->AddComponent<ink::game::DefaultObjectPool>();
    pool->objectToPool = engine->Content().LoadPrefab("Effects/HitFx");
    pool->poolCapacity = static_cast<int>(state.range(0));
    state.ResumeTiming();
    pool->InitPool();
    benchmark::DoNotOptimize(pool->queue.size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillObjectPool)->RangeMultiplier(4)->Range(256, 4096)->Complexity();

}  // namespace
