// The gun in the frame: filling its pool of 200 bullets when it first becomes active, and one
// frame of steady fire (a shot every other physics step, a dozen bullets in flight, the body
// turner searching its sphere) with the ally of the test layout.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "src/game/game_setup.hpp"
#include "src/gun/gun.hpp"

namespace {

struct Range {
  std::unique_ptr<ink::Engine> engine = std::make_unique<ink::Engine>();
  ink::GameObject* ally = nullptr;
  ink::game::Gun* gun = nullptr;

  Range() {
    ink::game::SetUpGame(*engine, INKFORGE_SOURCE_DIR "/content");
    ally = engine->ActiveScene().Instantiate(*engine->Content().LoadPrefab("Templates/GunAlly"));
    gun = ally->GetComponent<ink::game::Gun>();
  }
};

void BM_GunLoadBullets(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Range range;
    range.gun->capacity = 200;
    state.ResumeTiming();
    range.engine->Frame();  // the pool is made when the gun first becomes active
    benchmark::DoNotOptimize(range.gun->QueuedBullets());
  }
}
BENCHMARK(BM_GunLoadBullets)->Unit(benchmark::kMillisecond);

void BM_GunFiringFrame(benchmark::State& state) {
  Range range;
  range.engine->Frame();
  range.gun->StartShooting();
  for (int i = 0; i < 120; ++i) range.engine->Frame();  // past the first bullets' lifetime
  for (auto _ : state) {
    range.engine->Frame();
    benchmark::DoNotOptimize(range.gun->QueuedBullets());
  }
}
BENCHMARK(BM_GunFiringFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
