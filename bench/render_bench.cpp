// Rendering cost of one frame of a busy scene (300 meshes, 10 lines, 200 particles, 30 canvas
// texts) at 540 x 960 on the headless device (SDL off-screen driver, Mesa's software GL).
//   BM_BuildFrame:          walking the scene into the frame description (our CPU work alone)
//   BM_BuildFrameSkinned:   the same with 50 skinned characters of 20 bones each added (their
//                           bone palettes and posed bounds; no GL device open); /posed: every
//                           bone is turned before each build, as an animation would, so the
//                           bones' world matrices are recomputed in the walk
//   BM_RenderFrame:         build and submit the GL commands (CPU time, driver work not awaited)
//   BM_RenderFrameFinished: the whole frame, waiting for the software rasteriser (glFinish)
//   BM_MainScenePicture:    the game thread's cost of one saved picture of the game itself (the
//                           Main scene with the bot playing, from 12 s into the first level on):
//                           drawn at half size, read back and handed to the picture log, whose
//                           writers encode it meanwhile. Half a second of play runs between the
//                           drawing and the read-back, untimed, as in a headless run.
//   BM_MainSceneScreenshot: the same frames drawn at the screen's size and read back at once
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/canvas/canvas.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/script.hpp"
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
#include "engine/render/picture_log.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "src/bot/bot_player.hpp"
#include "src/game/game_setup.hpp"
#include "tests/support/temp_folder.hpp"

namespace ink {
namespace {

// A capsule body on a stack of 20 bones, each vertex shared by the two bones nearest its height.
constexpr int kCharacterBones = 20;

std::shared_ptr<Mesh> CharacterMesh() {
  auto mesh = std::make_shared<Mesh>(*BuiltinMesh("Capsule"));
  std::vector<glm::u16vec4> indices;
  std::vector<glm::vec4> weights;
  for (const glm::vec3& v : mesh->Vertices()) {
    const float at = std::clamp((v.y + 1.0f) / 2.0f, 0.0f, 1.0f) * (kCharacterBones - 1);
    const auto below = static_cast<uint16_t>(std::min<float>(at, kCharacterBones - 2));
    const float up = at - below;
    indices.push_back({below, below + 1, 0, 0});
    weights.push_back({1 - up, up, 0, 0});
  }
  mesh->SetBoneInfluences(std::move(indices), std::move(weights));
  return mesh;
}

void AddCharacter(Scene& scene, glm::vec3 position, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<Material>& material, std::vector<GameObject*>& allBones) {
  GameObject* root = scene.CreateObject("Character");
  root->SetPosition(position);
  std::vector<Ref<GameObject>> bones;
  GameObject* parent = root;
  for (int i = 0; i < kCharacterBones; ++i) {
    GameObject* bone = scene.CreateObject("Bone", parent);
    bone->SetLocalPosition({0, i == 0 ? -1.0f : 2.0f / (kCharacterBones - 1), 0});
    bones.emplace_back(bone);
    allBones.push_back(bone);
    parent = bone;
  }
  auto* skin = scene.CreateObject("Body", root)->AddComponent<SkinnedMeshRenderer>();
  skin->mesh = mesh;
  skin->sharedMaterial = material;
  skin->SetBones(std::move(bones));
  skin->BindToCurrentPose();
  // A bend along the spine, so the palette is not the identity.
  for (const Ref<GameObject>& bone : skin->Bones()) bone->SetLocalEulerAngles({4, 0, 3});
}

struct BusyScene {
  Engine engine;
  Graphics* graphics = nullptr;
  std::vector<GameObject*> bones;  // of the skinned characters

  // With `openGraphics` false the scene is only walked, never drawn (no GL device open).
  explicit BusyScene(bool openGraphics = true, int characters = 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (openGraphics) {
      graphics = &engine.GetSystem<Graphics>();
      if (!graphics->Open({.headless = true, .width = 540, .height = 960})) std::abort();
    }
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
    const auto characterMesh = CharacterMesh();
    for (int i = 0; i < characters; ++i)
      AddCharacter(scene, {(i % 10) * 1.6f - 7.2f, 1, (i / 10) * 2.0f + 1}, characterMesh,
                   materials[i % 6], bones);
    engine.RunFrames(2);  // particles out, meshes uploaded, shaders compiled
  }
};

BusyScene& SharedScene() {
  static BusyScene scene;
  return scene;
}

// The frame build walks the scene alone: without a device of its own, no GL context is
// disturbed for the benchmarks that draw.
BusyScene& SkinnedScene() {
  static BusyScene scene(false, 50);
  return scene;
}

void BuildFrames(benchmark::State& state, BusyScene& s, bool pose = false) {
  // The same walk Graphics::RenderNow makes, into a frame description of our own.
  render::SceneGatherer gatherer;
  render::FrameDescription frame;
  render::Font font;
  font.Load(render::kDefaultFontPath);
  float angle = 0;
  for (auto _ : state) {
    if (pose) {
      angle = angle > 10 ? 0 : angle + 0.5f;
      for (GameObject* bone : s.bones) bone->SetLocalEulerAngles({angle, 0, 3});
    }
    gatherer.Build(s.engine, 540, 960, font, 1, {}, frame);
    benchmark::DoNotOptimize(frame.canvas.QuadCount());
  }
  state.counters["meshes"] = static_cast<double>(frame.passes[0].meshes.size());
  state.counters["effectQuads"] = frame.passes[0].effects.QuadCount();
  state.counters["canvasQuads"] = frame.canvas.QuadCount();
  state.counters["boneRows"] = static_cast<double>(frame.boneRows.size());
}

void BM_BuildFrame(benchmark::State& state) {
  BuildFrames(state, SharedScene());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildFrameSkinned(benchmark::State& state) {
  BuildFrames(state, SkinnedScene(), state.range(0) != 0);
}
BENCHMARK(BM_BuildFrameSkinned)->ArgName("posed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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

// The game's Main scene on the headless device, with the bot playing and nothing drawn until
// asked.
struct MainScene {
  test::TempFolder folder;
  Engine engine;
  Graphics* graphics = nullptr;

  MainScene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::filesystem::create_directories(folder / "data");
    engine.SetDataFolder(folder / "data");
    engine.GetLog().SetQuiet(true);
    game::SetUpGame(engine, INKFORGE_SOURCE_DIR "/content");
    auto pointer = std::make_shared<ScriptedPointer>();
    engine.GetInput().AddSource(pointer);
    engine.GetSystem<game::BotPlayer>().Start(
        {.seed = 1, .levels = 1 << 20, .wallClock = {}, .levelTimeLimit = 1e9}, pointer);
    graphics = &engine.GetSystem<Graphics>();
    if (!graphics->Open({.headless = true})) std::abort();
    graphics->SetRendering(false);
    engine.LoadSceneNow("Main");
    engine.RunFrames(720);
  }
};

void BM_MainScenePicture(benchmark::State& state) {
  MainScene s;
  PictureLog log(s.folder / "pictures", "");
  std::string error;
  if (!log.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int width = s.engine.ScreenWidth() / 2, height = s.engine.ScreenHeight() / 2;
  for (auto _ : state) {
    s.graphics->RequestPicture(width, height);
    s.graphics->RenderPictureNow();
    // The game goes on while the driver draws, as in a run; the picture is read back after.
    state.PauseTiming();
    s.engine.RunFrames(30);
    state.ResumeTiming();
    Image picture = log.Blank();
    if (!s.graphics->TakePicture(picture)) state.SkipWithError("no picture was drawn");
    log.Add(std::move(picture), s.engine.Time().time);
  }
  if (!log.Finish(error)) state.SkipWithError(error.c_str());
  state.counters["drawCalls"] = s.graphics->LastFrameStats().drawCalls;
}
BENCHMARK(BM_MainScenePicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same frames drawn at the screen's size and read back, as --screenshot saves them.
void BM_MainSceneScreenshot(benchmark::State& state) {
  MainScene s;
  for (auto _ : state) {
    state.PauseTiming();
    s.engine.RunFrames(30);
    state.ResumeTiming();
    s.graphics->RenderNow();
    benchmark::DoNotOptimize(s.graphics->ReadFrame());
  }
}
BENCHMARK(BM_MainSceneScreenshot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace ink
