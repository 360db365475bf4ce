// The cost of filling the game's pools: copies of the hit effect into a particle pool and of a
// plain template into an object pool, per capacity. Filling should grow linearly with it.
#include <benchmark/benchmark.h>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "src/game/game_setup.hpp"
#include "src/pools/default_object_pool.hpp"
#include "src/pools/particle_object_pool.hpp"

namespace {

void BM_FillParticlePool(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ink::Engine engine;
    ink::SetUpGame(engine, INKFORGE_SOURCE_DIR "/content");
    ink::GameObject* holder = engine.ActiveScene().CreateObject("Pool");
    auto* pool = holder->AddComponent<ink::ParticleObjectPool>();
    pool->cubeTemplate = engine.Content().LoadPrefab("Effects/HitFx");
    pool->capacity = static_cast<int>(state.range(0));
    state.ResumeTiming();
    pool->Init();
    benchmark::DoNotOptimize(pool->pool.size());
    state.PauseTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillParticlePool)->RangeMultiplier(4)->Range(256, 4096)->Complexity();

void BM_FillObjectPool(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ink::Engine engine;
    ink::SetUpGame(engine, INKFORGE_SOURCE_DIR "/content");
    ink::GameObject* holder = engine.ActiveScene().CreateObject("Pool");
    auto* pool = holder->AddComponent<ink::DefaultObjectPool>();
    pool->objectToPool = engine.Content().LoadPrefab("Effects/HitFx");
    pool->poolCapacity = static_cast<int>(state.range(0));
    state.ResumeTiming();
    pool->InitPool();
    benchmark::DoNotOptimize(pool->queue.size());
    state.PauseTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillObjectPool)->RangeMultiplier(4)->Range(256, 4096)->Complexity();

}  // namespace
