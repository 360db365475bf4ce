// The weapon's geometry costs: sweeping a drawn stroke into a blade, and shattering the finished
// four-blade weapon into ten convex pieces when it strikes.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/geometry/convex_fracture.hpp"
#include "engine/geometry/convex_hull.hpp"
#include "engine/geometry/pre_fractured_geometry.hpp"
#include "engine/geometry/tube_sweep.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace {

// A finger stroke of 300 points thinned to 200: a wavy arc about a metre and a half long.
std::vector<ink::SplinePoint> Stroke() {
  std::vector<ink::SplinePoint> points;
  for (int i = 0; i < 200; ++i) {
    const float t = i / 199.0f;
    ink::SplinePoint p;
    p.position = {1.5f * t, 0.3f * std::sin(6.0f * t), 0.1f * std::cos(11.0f * t)};
    p.size = 0.6f + 0.4f * std::sin(3.1f * t);
    p.color = ink::Color(0.2f, 0.6f, 1.0f);
    points.push_back(p);
  }
  return points;
}

constexpr int kSides = 12;
constexpr float kThickness = 0.04f;

void BM_TubeSweep(benchmark::State& state) {
  const ink::Spline spline(Stroke());
  const int samplesPerSegment = static_cast<int>(state.range(0));
  std::vector<ink::SplineSample> samples;
  ink::MeshData mesh;
  for (auto _ : state) {
    spline.Sample(samplesPerSegment, samples);
    ink::SweepTube(samples, {.sides = kSides, .radius = kThickness, .caps = true}, mesh);
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
}
BENCHMARK(BM_TubeSweep)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMicrosecond);

// Four copies of the blade a quarter turn apart about the throwing axis, merged into one mesh.
ink::MeshData Weapon(int samplesPerSegment) {
  std::vector<ink::SplineSample> samples;
  ink::Spline(Stroke()).Sample(samplesPerSegment, samples);
  ink::MeshData blade, weapon;
  ink::SweepTube(samples, {.sides = kSides, .radius = kThickness, .caps = true}, blade);
  for (int copy = 0; copy < 4; ++copy) {
    const glm::mat4 turn =
        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f * copy), glm::vec3(0, 0, 1));
    for (const glm::vec3& v : blade.vertices) {
      weapon.vertices.push_back(glm::vec3(turn * glm::vec4(v, 1.0f)));
    }
  }
  return weapon;
}

void BM_Fracture(benchmark::State& state) {
  const ink::MeshData weapon = Weapon(static_cast<int>(state.range(0)));
  std::mt19937 engine(1234);
  const ink::Random01 random = [&engine] {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine);
  };
  size_t pieces = 0;
  for (auto _ : state) {
    const auto result = ink::FractureConvex(weapon.vertices, {.pieceCount = 10}, random);
    pieces = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["points"] = static_cast<double>(weapon.vertices.size());
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_Fracture)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMicrosecond);

// The whole break as the game sees it: cutting the weapon (unless cut ahead with Prefracture),
// making the pieces' objects, meshes, colliders and bodies, and the physics step that first
// simulates them.
void BM_BreakWeapon(benchmark::State& state) {
  const ink::MeshData weapon = Weapon(static_cast<int>(state.range(0)));
  const bool cutAhead = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // A mesh of its own each time: the cut keeps the hulls of meshes it has already cut.
      auto mesh = std::make_shared<ink::Mesh>("Weapon");
      mesh->SetVertices(weapon.vertices);
      ink::Engine engine;
      ink::Scene& scene = engine.ActiveScene();
      ink::GameObject* object = scene.CreateObject("Weapon");
      object->AddComponent<ink::MeshFilter>()->mesh = mesh;
      object->AddComponent<ink::MeshRenderer>()->sharedMaterial = std::make_shared<ink::Material>();
      object->AddComponent<ink::MeshCollider>()->SetPoints(
          ink::ReduceToHullPoints(weapon.vertices));
      object->AddComponent<ink::RigidBody>()->useGravity = false;
      auto* fracture = object->AddComponent<ink::PreFracturedGeometry>();
      if (cutAhead) fracture->Prefracture();
      engine.Frame(engine.Time().fixedDeltaTime);
      state.ResumeTiming();
      benchmark::DoNotOptimize(fracture->Break({0.0f, 0.0f, 0.0f}));
      engine.Frame(engine.Time().fixedDeltaTime);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BreakWeapon)
    ->ArgNames({"samples", "cutAhead"})
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMicrosecond);

// A weapon as the game draws it: a short stroke swept into a thin double-sided tube of eight
// sides, four copies tilted and turned about the throwing axis, merged into one mesh.
ink::MeshData DrawnWeapon() {
  std::vector<ink::SplinePoint> stroke;
  for (int i = 0; i < 24; ++i) {
    const float t = i / 23.0f;
    ink::SplinePoint p;
    p.position = 1.8f * glm::vec3(1.2f * t, 0.5f * std::sin(3.0f * t), 0.0f);
    p.size = 0.5f;
    stroke.push_back(p);
  }
  std::vector<ink::SplineSample> samples;
  ink::Spline(stroke).Sample(1, samples);
  ink::MeshData blade, weapon;
  ink::SweepTube(samples, {.sides = 8, .radius = 0.3f, .caps = true, .doubleSided = true}, blade);
  for (int copy = 0; copy < 4; ++copy) {
    glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f * copy), glm::vec3(0, 1, 0));
    turn = glm::rotate(turn, glm::radians(50.0f), glm::vec3(1, 0, 0));
    for (const glm::vec3& v : blade.vertices) {
      weapon.vertices.push_back(glm::vec3(turn * glm::vec4(v, 1.0f)));
    }
  }
  return weapon;
}

// The drawn weapon breaking where it strikes (out along a blade), with the game's settings: the
// cut around the point, the pieces' objects, colliders and bodies, and their first step. A large
// weapon flies as three copies sharing one mesh, and each copy can break.
void BM_BreakDrawnWeaponAtPoint(benchmark::State& state) {
  const ink::MeshData weapon = DrawnWeapon();
  const glm::vec3 strike = weapon.vertices[weapon.vertices.size() / 5];
  const int copies = static_cast<int>(state.range(0));
  size_t pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // A new drawing every time, as in the game: nothing is known about its mesh yet.
      auto mesh = std::make_shared<ink::Mesh>("Weapon");
      mesh->SetVertices(weapon.vertices);
      const std::vector<glm::vec3> hullPoints = ink::ReduceToHullPoints(weapon.vertices);
      ink::Engine engine;
      ink::Scene& scene = engine.ActiveScene();
      std::vector<ink::PreFracturedGeometry*> fractures;
      for (int copy = 0; copy < copies; ++copy) {
        ink::GameObject* object = scene.CreateObject("Weapon");
        object->SetPosition({10.0f * static_cast<float>(copy), 0.0f, 0.0f});
        object->AddComponent<ink::MeshFilter>()->mesh = mesh;
        object->AddComponent<ink::MeshRenderer>()->sharedMaterial =
            std::make_shared<ink::Material>();
        object->AddComponent<ink::MeshCollider>()->SetPoints(hullPoints);
        object->AddComponent<ink::RigidBody>()->useGravity = false;
        auto* fracture = object->AddComponent<ink::PreFracturedGeometry>();
        fracture->fractureRadius = 0.3f;
        fracture->numberOfPieces = 10;
        fracture->iterations = 1;
        fractures.push_back(fracture);
      }
      engine.Frame(engine.Time().fixedDeltaTime);
      state.ResumeTiming();
      pieces = 0;
      for (ink::PreFracturedGeometry* fracture : fractures) {
        if (ink::GameObject* root = fracture->Break(strike)) pieces += root->ChildCount();
      }
      engine.Frame(engine.Time().fixedDeltaTime);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["points"] = static_cast<double>(weapon.vertices.size());
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_BreakDrawnWeaponAtPoint)
    ->ArgName("copies")
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond);

// The hull the fracture cuts and the collider needs, of the whole weapon.
void BM_WeaponHull(benchmark::State& state) {
  const ink::MeshData weapon = Weapon(static_cast<int>(state.range(0)));
  size_t faces = 0;
  for (auto _ : state) {
    const ink::ConvexHull hull = ink::ComputeConvexHull(weapon.vertices);
    faces = hull.faces.size();
    benchmark::DoNotOptimize(hull.points.data());
  }
  state.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_WeaponHull)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
}  // namespace
