#pragma once
// A small drawing rig run by a real engine: a drawing surface on its own layer, an orthographic
// drawing camera looking straight down at it, the stroke line and spline templates, and a
// builder whose events are counted. Strokes go in as pointer events through the engine's input,
// one frame per event, exactly as a finger or a script would give them.

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/canvas/slider.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/scene.hpp"
#include "engine/geometry/spline_computer.hpp"
#include "engine/geometry/tube_generator.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "src/weapon/draw_line_renderer.hpp"
#include "src/weapon/weapon.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace ink::test {

using namespace ink::game;

inline constexpr int kWeaponLayer = 8;
inline constexpr int kEnemyLayer = 9;
inline constexpr int kDrawLayer = 10;

inline void NameTestLayers(Engine& engine) {
  engine.Layers().SetName(kWeaponLayer, "Weapon");
  engine.Layers().SetName(kEnemyLayer, "Enemy");
  engine.Layers().SetName(kDrawLayer, "Draw");
}

// The stroke line: a line renderer and the stroke's points.
inline PrefabRef MakeLineTemplate() {
  auto root = std::make_shared<GameObject>("Stroke Line");
  root->AddComponent<LineRenderer>();
  root->AddComponent<DrawLineRenderer>();
  return std::make_shared<const Prefab>("Templates/StrokeLine", root);
}

// The spline object: the spline on the root, the tube on its first child.
inline PrefabRef MakeSplineTemplate() {
  auto root = std::make_shared<GameObject>("Spline");
  root->AddComponent<SplineComputer>()->sampleRate = 2;
  auto tube = std::make_shared<GameObject>("Tube");
  tube->AddComponent<MeshFilter>();
  tube->AddComponent<MeshRenderer>();
  auto* generator = tube->AddComponent<TubeGenerator>();
  generator->sides = 8;
  generator->sizeMultiplier = 0.3f;
  tube->SetParent(root.get(), false);
  return std::make_shared<const Prefab>("Templates/WeaponSpline", root);
}

inline size_t CountObjects(Scene& scene) {
  size_t n = 0;
  for (const auto& root : scene.Roots()) root->ForEachInHierarchy([&](GameObject&) { ++n; });
  return n;
}

class DrawingRig {
 public:
  // The surface covers x and z in -5..5 (top at y = 0.1); the camera sees x in -4.5..4.5 and
  // z in -8..8, so screen rows beyond |z| = 5 are off the drawing layer.
  static constexpr float kSurfaceHalf = 5.0f;
  static constexpr float kSurfaceTop = 0.1f;

  explicit DrawingRig(float inkVolume = 4.0f) : scene(engine.ActiveScene()) {
    NameTestLayers(engine);
    GameObject* camObject = scene.CreateObject("Draw Camera");
    camObject->SetPosition({0.0f, 10.0f, 0.0f});
    camObject->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    camera = camObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 8.0f;

    surface = scene.CreateObject("Draw Surface");
    surface->SetLayer(kDrawLayer);
    surface->AddComponent<BoxCollider>()->size = {2 * kSurfaceHalf, 0.2f, 2 * kSurfaceHalf};

    GameObject* builderObject = scene.CreateObject("Weapon Builder");
    builder = builderObject->AddComponent<WeaponBuilder>();
    builder->camera = camera;
    builder->drawLayer = LayerMask::Of(kDrawLayer);
    builder->drawPlane = surface;
    builder->inkVolume = inkVolume;
    builder->lineRendererTemplate = MakeLineTemplate();
    builder->splineTemplate = MakeSplineTemplate();
    builder->weaponMat = std::make_shared<Material>("Weapon");
    inkSlider = scene.CreateObject("Ink Slider")->AddComponent<Slider>();
    inkSlider->SetValue(1.0f);
    builder->inkSlider = inkSlider;
    builder->onStartDrawing.AddListener([this] { ++starts; });
    builder->onStopDrawing.AddListener([this] { ++stops; });
    builder->onWeaponReadyEvent.AddListener([this](GameObject* w) {
      weapons.emplace_back(w);
      readyFrames.push_back(engine.Time().frameCount);
    });
    builder->InitWeaponBuilder();
  }

  // The pixel under which a point of the surface lies.
  glm::vec2 ScreenOf(const glm::vec3& p) const {
    return glm::vec2(camera->WorldToScreenPoint({p.x, kSurfaceTop, p.z}));
  }
  // The surface point that WorldPosition reports for a point given by x and z.
  static glm::vec3 OnSurface(float x, float z) { return {x, kSurfaceTop + 0.01f, z}; }

  // One pointer event, then one frame.
  void Press(const glm::vec3& p) { Send(PointerEvent::Type::Press, p); }
  void MoveTo(const glm::vec3& p) { Send(PointerEvent::Type::Move, p); }
  void Release() { Send(PointerEvent::Type::Release, last_); }
  void Hold(int frames) { engine.RunFrames(frames); }
  // Press at the first point, one frame per further point, then release.
  void Stroke(const std::vector<glm::vec3>& path) {
    Press(path.front());
    for (size_t i = 1; i < path.size(); ++i) MoveTo(path[i]);
    Release();
  }
  // A straight stroke along x at depth z: the first segment (free of charge) then `charged`
  // units more, in steps of at most `step`.
  void StraightStroke(float charged, float z = -2.0f, float step = 0.1f) {
    std::vector<glm::vec3> path{OnSurface(-3.0f, z), OnSurface(-2.9f, z)};
    float done = 0.0f;
    while (done < charged - 1e-6f) {
      done = std::min(charged, done + step);
      path.push_back(OnSurface(-2.9f + done, z));
    }
    Stroke(path);
  }

  Engine engine;
  Scene& scene;
  Camera* camera = nullptr;
  GameObject* surface = nullptr;
  WeaponBuilder* builder = nullptr;
  Slider* inkSlider = nullptr;
  int starts = 0;
  int stops = 0;
  std::vector<Ref<GameObject>> weapons;
  std::vector<long long> readyFrames;

 private:
  void Send(PointerEvent::Type type, const glm::vec3& p) {
    last_ = p;
    engine.GetInput().Push({type, ScreenOf(p)});
    engine.Frame();
  }
  glm::vec3 last_{0.0f};
};

}  // namespace ink::test
