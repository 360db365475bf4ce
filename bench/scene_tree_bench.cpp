// Scene tree figures: tearing down many updating objects in one frame, and posing skeletons
// (chains of bones whose world placement is read after every local change).

#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"

namespace {

using namespace ink;

class Ticker : public Component {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

// One frame in which N updating objects are destroyed (their hooks leave the hook lists, the
// objects leave the scene's roots).
void BM_DestroyMany(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  EngineConfig config;
  config.fixedDeltaTime = 1000.0f;  // no physics step: the figure is the destruction
  Engine engine(config);
  Scene& scene = engine.ActiveScene();
  std::vector<GameObject*> objects(static_cast<size_t>(count));
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& o : objects) {
      o = scene.CreateObject("Ticker");
      o->AddComponent<Ticker>();
    }
    engine.Frame();  // every ticker has started
    state.ResumeTiming();
    for (GameObject* o : objects) engine.Destroy(o);
    engine.Frame();
  }
  state.counters["left"] = static_cast<double>(scene.Roots().size());
}
BENCHMARK(BM_DestroyMany)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// 50 chains of N bones: every local rotation set, then every world position and rotation read.
void BM_PoseChains(benchmark::State& state) {
  const auto length = static_cast<int>(state.range(0));
  constexpr int kChains = 50;
  Engine engine;
  Scene& scene = engine.ActiveScene();
  std::vector<GameObject*> bones;
  for (int c = 0; c < kChains; ++c) {
    GameObject* parent = scene.CreateObject("Root");
    parent->SetLocalPosition({static_cast<float>(c), 0, 0});
    for (int b = 0; b < length; ++b) {
      parent = scene.CreateObject("Bone", parent);
      parent->SetLocalPosition({0, 0.1f, 0});
      bones.push_back(parent);
    }
  }
  float angle = 0;
  for (auto _ : state) {
    angle += 0.01f;
    const glm::quat turn = glm::angleAxis(angle, glm::vec3(0.6f, 0.0f, 0.8f));
    for (GameObject* bone : bones) bone->SetLocalRotation(turn);
    glm::vec3 positions(0.0f);
    glm::quat rotations(0, 0, 0, 0);
    for (GameObject* bone : bones) {
      positions += bone->Position();
      rotations += bone->Rotation();
    }
    benchmark::DoNotOptimize(positions);
    benchmark::DoNotOptimize(rotations);
  }
  state.counters["bones"] = static_cast<double>(bones.size());
}
BENCHMARK(BM_PoseChains)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
