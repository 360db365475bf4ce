// Rendering cost of one frame of a busy scene (300 meshes, 10 lines, 200 particles, 30 canvas
// texts) at 540 x 960 on the headless device (SDL off-screen driver, Mesa's software GL).
//   BM_BuildFrame:          walking the scene into the frame description (our CPU work alone)
//   BM_RenderFrame:         build and submit the GL commands (CPU time, driver work not awaited)
//   BM_RenderFrameFinished: the whole frame, waiting for the software rasteriser (glFinish)
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

#include "engine/canvas/canvas.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/detail/font.hpp"
#include "engine/render/detail/scene_gather.hpp"
#include "engine/render/gl/gl.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/primitives.hpp"

namespace ink {
namespace {

struct BusyScene {
  Engine engine;
  Graphics* graphics = nullptr;

  BusyScene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    graphics = &engine.GetSystem<Graphics>();
    if (!graphics->Open({.headless = true, .width = 540, .height = 960})) std::abort();
    Scene& scene = engine.ResetScene("Bench");
    GameObject* eye = scene.CreateObject("Camera");
    eye->SetPosition({0, 8, -16});
    eye->SetLocalEulerAngles({25, 0, 0});
    eye->AddComponent<Camera>()->clearFlags = CameraClear::Sky;
    scene.CreateObject("Sun")->AddComponent<Light>();

    const char* meshes[] = {"Cube", "Sphere", "Capsule", "Cylinder"};
    std::shared_ptr<Material> materials[6];
    for (int i = 0; i < 6; ++i) {
      materials[i] = std::make_shared<Material>();
      materials[i]->SetColor("_Color", {0.2f + 0.13f * i, 0.8f - 0.1f * i, 0.5f, 1});
    }
    for (int i = 0; i < 300; ++i) {
      GameObject* object = scene.CreateObject("Prop");
      object->SetPosition({(i % 20) - 10.0f, 0.5f, (i / 20) * 1.5f});
      object->AddComponent<MeshFilter>()->mesh = BuiltinMesh(meshes[i % 4]);
      object->AddComponent<MeshRenderer>()->sharedMaterial = materials[i % 6];
    }
    for (int i = 0; i < 10; ++i) {
      auto* line = scene.CreateObject("Stroke")->AddComponent<LineRenderer>();
      std::vector<glm::vec3> points;
      for (int k = 0; k < 32; ++k)
        points.push_back({k * 0.3f - 5, 3 + i * 0.4f, 2 + (k % 3) * 0.2f});
      line->SetPositions(points);
      line->SetWidth(0.15f);
    }
    for (int i = 0; i < 4; ++i) {
      GameObject* fx = scene.CreateObject("Fx");
      fx->SetPosition({i * 3.0f - 4.5f, 2, 4});
      auto* ps = fx->AddComponent<ParticleSystem>();
      ps->rateOverTime = 0;
      ps->bursts = {{0, 50}};
      ps->looping = false;
      ps->startLifetime = 1000.0f;
      ps->startSpeed = 0.5f;
      ps->startSize = 0.3f;
    }
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 30; ++i) {
      GameObject* label = scene.CreateObject("Label", canvas);
      auto* rect = label->AddComponent<RectTransform>();
      rect->SetAnchors({0, i / 30.0f}, {1, (i + 1) / 30.0f});
      rect->SetSizeDelta({0, 0});
      auto* text = label->AddComponent<Text>();
      text->text = fmt::format("Wave {} COMBO X3 0042", i);
      text->fontSize = 26;
      text->color = Color::Black();
    }
    engine.RunFrames(2);  // particles out, meshes uploaded, shaders compiled
  }
};

BusyScene& SharedScene() {
  static BusyScene scene;
  return scene;
}

void BM_BuildFrame(benchmark::State& state) {
  BusyScene& s = SharedScene();
  // The same walk Graphics::RenderNow makes, into a frame description of our own.
  render::SceneGatherer gatherer;
  render::FrameDescription frame;
  render::Font font;
  font.Load(render::kDefaultFontPath);
  for (auto _ : state) {
    gatherer.Build(s.engine, 540, 960, font, 1, {}, frame);
    benchmark::DoNotOptimize(frame.canvas.QuadCount());
  }
  state.counters["meshes"] = static_cast<double>(frame.passes[0].meshes.size());
  state.counters["effectQuads"] = frame.passes[0].effects.QuadCount();
  state.counters["canvasQuads"] = frame.canvas.QuadCount();
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderFrame(benchmark::State& state) {
  BusyScene& s = SharedScene();
  glFinish();
  for (auto _ : state) {
    s.graphics->RenderNow();
    // Let the rasteriser catch up outside the timed part, so the next frame's submission is not
    // held up by this one's drawing.
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["drawCalls"] = s.graphics->LastFrameStats().drawCalls;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderFrameFinished(benchmark::State& state) {
  BusyScene& s = SharedScene();
  for (auto _ : state) {
    s.graphics->RenderNow();
    glFinish();
  }
}
BENCHMARK(BM_RenderFrameFinished)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ink
