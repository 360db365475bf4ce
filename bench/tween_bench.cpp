// 1,000 move tweens on 1,000 scene objects: the cost of one tween step of a frame (endless
// back-and-forth moves, so the load stays the same), and the cost of starting 1,000 tweens.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_system.hpp"

namespace ink {
namespace {

constexpr int kTweens = 1000;
constexpr float kFrameTime = 1.0f / 60.0f;

std::vector<GameObject*> MakeObjects(Engine& engine) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < kTweens; ++i) objects.push_back(engine.ActiveScene().CreateObject("Mover"));
  return objects;
}

void BM_TweenStep(benchmark::State& state) {
  Engine engine;
  for (GameObject* o : MakeObjects(engine))
    DOMove(*o, {10, 2, -3}, 1.5f).SetLoops(-1, LoopType::Yoyo);
  TweenSystem& tweens = engine.GetSystem<TweenSystem>();
  for (auto _ : state) tweens.Tweens(kFrameTime);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStep)->Unit(benchmark::kMicrosecond);

void BM_TweenStart(benchmark::State& state) {
  Engine engine;
  const auto objects = MakeObjects(engine);
  TweenSystem& tweens = engine.GetSystem<TweenSystem>();
  for (auto _ : state) {
    for (GameObject* o : objects) DOMove(*o, {10, 2, -3}, 1.5f);
    state.PauseTiming();
    tweens.KillAll();
    tweens.Tweens(kFrameTime);  // drops the killed ones
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStart)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ink
