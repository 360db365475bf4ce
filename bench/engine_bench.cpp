// Engine core figures: one headless frame of a busy scene, the cost of walking the frame's
// phases, and copying a template.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_system.hpp"

namespace {

using namespace ink;

// Sets up three synthetic workloads in code, each with an Engine of its own, and times only the
// loop over the benchmark state. Spinner, Waiter and the tweens load a frame with updates, resumed
// routines and moving objects. Idle systems leave little but the cost of phase dispatch. Linked
// components tie a 50-object tree together with internal references, and every copy of that tree
// is destroyed before the next one is made.
class Spinner : public Component {
 public:
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

class Waiter : public Component {
 public:
  int passes = 0;
  // Never returns: each resume adds one pass and suspends again, so the routine stays alive for
  // the whole measurement.
  Routine Loop() {
    for (;;) {
      ++passes;
      co_await NextFrame{};
    }
  }
};

void BM_EngineFrame(benchmark::State& state) {
  EngineConfig config;
  config.fixedDeltaTime = 1000.0f;  // no physics step: the figure is the frame's own work
  Engine engine(config);
  Scene& scene = engine.ActiveScene();
  for (int i = 0; i < 1000; ++i) scene.CreateObject("Spinner")->AddComponent<Spinner>();
  for (int i = 0; i < 1000; ++i) {
    auto* w = scene.CreateObject("Waiter")->AddComponent<Waiter>();
    w->StartRoutine(w->Loop());
  }
  for (int i = 0; i < 1000; ++i)
    DOMove(*scene.CreateObject("Mover"), {0, 0, 10}, 1.5f).SetLoops(-1, LoopType::Yoyo);
  // One untimed frame first, so the first frame's one-off work stays out of the figure.
  engine.Frame();
  for (auto _ : state) engine.Frame();
  state.counters["routines"] = static_cast<double>(engine.RoutineCount());
  state.counters["tweens"] = static_cast<double>(engine.GetSystem<TweenSystem>().PlayingCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// A system in every phase that does nothing: what remains is the walk by rank.
template <int Rank>
class Idle : public System {
 public:
  // Templated because both an Engine and a Scene create these systems; the owner itself is not
  // used.
  template <class Owner>
  explicit Idle(Owner&)
      : System({{Phase::PhysicsStep, Rank},
                {Phase::AfterUpdate, Rank},
                {Phase::Tweens, Rank},
                {Phase::Animation, Rank},
                {Phase::Particles, Rank},
                {Phase::Render, Rank}}) {}
  void Run(Phase, float) override { benchmark::ClobberMemory(); }
};

// Four engine-level and four scene-level systems in every phase, one physics step per frame.
void BM_FramePhases(benchmark::State& state) {
  Engine engine;
  // Odd ranks belong to the engine and even ones to the scene, so going 1, 2, 3 up to 8 switches
  // owner at every step.
  engine.GetSystem<Idle<1>>();
  engine.GetSystem<Idle<3>>();
  engine.GetSystem<Idle<5>>();
  engine.GetSystem<Idle<7>>();
  engine.ActiveScene().GetSystem<Idle<2>>();
  engine.ActiveScene().GetSystem<Idle<4>>();
  engine.ActiveScene().GetSystem<Idle<6>>();
  engine.ActiveScene().GetSystem<Idle<8>>();
  for (auto _ : state) engine.Frame(engine.Time().fixedDeltaTime);
}
BENCHMARK(BM_FramePhases)->Unit(benchmark::kMicrosecond);

class Linked : public Component {
 public:
  Ref<GameObject> target;
  Ref<Linked> peer;
  float weight = 1;
  std::vector<int> values{1, 2, 3};
  void VisitFields(FieldVisitor& v) override {
    v("target", target);
    v("peer", peer);
    v("weight", weight);
    v("values", values);
  }
};

// 50 objects with 100 components whose references point inside the template.
std::shared_ptr<GameObject> MakeTemplate() {
  auto root = std::make_shared<GameObject>("Root");
  std::vector<GameObject*> objects{root.get()};
  std::vector<Linked*> comps;
  for (int i = 1; i < 50; ++i) {
    auto child = std::make_shared<GameObject>(fmt::format("Part{}", i));
    GameObject* raw = child.get();
    // Three children per parent: parts 1 to 3 go under the root, 4 to 6 under Part1. The parent
    // must keep the child alive, since only raw pointers outlast this pass.
    child->SetParent(objects[(i - 1) / 3], false);
    objects.push_back(raw);
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    comps.push_back(objects[i]->AddComponent<Linked>());
    comps.push_back(objects[i]->AddComponent<Linked>());
  }
  for (size_t i = 0; i < comps.size(); ++i) {
    // Component 8 targets object 56 % 50 = 6 and has peer 105 % 100 = 5. With these multipliers
    // every object is targeted twice, and no component is its own peer.
    comps[i]->target = objects[(i * 7) % objects.size()];
    comps[i]->peer = comps[(i * 13 + 1) % comps.size()];
  }
  return root;
}

void BM_InstantiateTemplate(benchmark::State& state) {
  Engine engine;
  auto prefabRoot = MakeTemplate();
  Scene& scene = engine.ActiveScene();
  for (auto _ : state) {
    GameObject* copy = scene.Instantiate(*prefabRoot);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    // Destroyed off the clock, so the scene does not grow with the iteration count.
    engine.DestroyNow(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
