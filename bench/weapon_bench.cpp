// The cost of turning a released stroke into a weapon (thinning, spline, tube, four blades,
// merge, convex collider; the 0.1 s wait left out), of the first physics step that takes the new
// weapon in, and of breaking a finished weapon into ten pieces, with the game's own templates.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/geometry/pre_fractured_geometry.hpp"
#include "engine/geometry/tube_generator.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "src/game/game_setup.hpp"
#include "src/weapon/draw_line_renderer.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace {

// A wavy finger stroke of 300 points across the drawing surface, about 4 units long.
std::vector<glm::vec3> FingerStroke() {
  std::vector<glm::vec3> points;
  for (int i = 0; i < 300; ++i) {
    const float t = static_cast<float>(i) / 299.0f;
    points.push_back({-2.0f + 3.2f * t, 0.11f, 0.8f * std::sin(5.0f * t)});
  }
  return points;
}

// A builder with the game's templates and one stroke line holding the stroke.
struct BuildBench {
  ink::Engine engine;
  ink::game::WeaponBuilder* builder = nullptr;
  ink::Ref<ink::game::DrawLineRenderer> line;

  BuildBench() {
    ink::ContentLibrary& content = ink::game::SetUpGame(engine, INKFORGE_SOURCE_DIR "/content");
    ink::Scene& scene = engine.ActiveScene();
    builder = scene.CreateObject("Weapon Builder")->AddComponent<ink::game::WeaponBuilder>();
    builder->splineTemplate = content.LoadPrefab("Templates/WeaponSpline");
    builder->weaponMat = std::make_shared<ink::Material>("Weapon");
    auto* l = scene.Instantiate(*content.LoadPrefab("Templates/StrokeLine"))
                  ->GetComponent<ink::game::DrawLineRenderer>();
    l->Init();
    for (const glm::vec3& p : FingerStroke()) l->AddPoint(p);
    line = l;
  }

  // What the release and the end of the wait do for one stroke.
  ink::GameObject* Build() {
    ink::GameObject* weapon = MakeWeapon();
    // The convex collider's shape is made when the physics world next looks at it.
    ink::RaycastHit hit;
    ink::PhysicsWorld::Of(engine).Raycast({0, 50, 0}, {0, -1, 0}, hit);
    return weapon;
  }

  ink::GameObject* MakeWeapon() {
    builder->drawLineRenderers = {line};
    builder->CreateSplineMesh();
    auto* tube = builder->weapons.back()->GetChild(0)->GetComponent<ink::TubeGenerator>();
    return builder->CreateWeapon(tube->GeneratedMesh());
  }

  void Clear(ink::GameObject* weapon) {
    engine.ActiveScene().Destroy(weapon);
    engine.Frame();  // clears the weapon and the stroke's spline object away
  }
};

void BM_WeaponBuild(benchmark::State& state) {
  BuildBench bench;
  size_t vertices = 0;
  for (auto _ : state) {
    ink::GameObject* weapon = bench.Build();
    state.PauseTiming();
    vertices = weapon->GetComponent<ink::MeshFilter>()->mesh->VertexCount();
    bench.Clear(weapon);
    state.ResumeTiming();
  }
  state.counters["weaponVertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_WeaponBuild)->Unit(benchmark::kMillisecond);

// The physics step right after a weapon was made, the one that builds its collider's shape
// (argument 0), and the step after it (argument 1) for comparison.
void BM_WeaponFirstStep(benchmark::State& state) {
  const bool later = state.range(0) != 0;
  BuildBench bench;
  ink::PhysicsWorld& physics = ink::PhysicsWorld::Of(bench.engine);
  const float dt = bench.engine.Time().fixedDeltaTime;
  physics.FixedStep(dt);
  for (auto _ : state) {
    state.PauseTiming();
    ink::GameObject* weapon = bench.MakeWeapon();
    if (later) physics.FixedStep(dt);
    state.ResumeTiming();
    physics.FixedStep(dt);
    state.PauseTiming();
    bench.Clear(weapon);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WeaponFirstStep)
    ->ArgName("later")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// Breaking a finished weapon into 10 pieces when it strikes an enemy, up to the next physics
// step: cut at the point of impact (argument 0), or cut ahead when the weapon was readied
// (argument 1, the cut itself not timed).
void BM_WeaponFracture(benchmark::State& state) {
  const bool cutAhead = state.range(0) != 0;
  BuildBench bench;
  int pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ink::GameObject* weapon = bench.Build();
    auto* fracture = weapon->AddComponent<ink::PreFracturedGeometry>();
    fracture->fractureRadius = 0.3f;
    fracture->numberOfPieces = 10;
    fracture->generations = 1;
    fracture->iterations = 1;
    if (cutAhead) fracture->Prefracture();
    state.ResumeTiming();
    ink::GameObject* root = fracture->Break({1.0f, 0.0f, 0.0f});
    bench.engine.Frame();
    state.PauseTiming();
    pieces = root ? root->ChildCount() : 0;
    if (root) bench.engine.ActiveScene().Destroy(root);
    bench.engine.Frame();
    state.ResumeTiming();
  }
  state.counters["pieces"] = pieces;
}
BENCHMARK(BM_WeaponFracture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
