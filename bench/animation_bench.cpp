// Animation jobs per character and per frame: sampling two clips, blending, local-to-model and
// the skinning palette for a 20-bone skeleton, controller evaluation for a crowd, loading the
// player's model, the whole animation pass of a crowd of the game's characters, and one moving
// character's frame of transform bookkeeping around it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_system.hpp"
#include "engine/animation/blending.hpp"
#include "engine/animation/controller_state.hpp"
#include "engine/animation/gltf_loader.hpp"
#include "engine/animation/local_to_model.hpp"
#include "engine/animation/model_asset.hpp"
#include "engine/animation/sampling.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"

namespace {

using namespace ink;

constexpr int kBones = 20;

Skeleton Chain() {
  Skeleton s;
  for (int i = 0; i < kBones; ++i) {
    s.names.push_back("Bone" + std::to_string(i));
    s.parents.push_back(i == 0 ? kNoBone : (i - 1) / 2);
    s.bindPose.push_back({.translation = {0, 0.1f, 0}});
  }
  return s;
}

// A second of motion at 30 keys per second on every bone's translation and rotation.
AnimationClip Wave(float phase) {
  AnimationClip clip{.name = "Wave", .duration = 1.0f};
  for (int b = 0; b < kBones; ++b) {
    BoneChannels ch{.bone = b};
    for (int k = 0; k <= 30; ++k) {
      const float t = k / 30.0f;
      ch.translation.times.push_back(t);
      ch.translation.values.push_back({0, 0.1f + 0.01f * std::sin(6.28f * t + phase), 0});
      ch.rotation.times.push_back(t);
      ch.rotation.values.push_back(
          glm::angleAxis(std::sin(6.28f * t + phase + b), glm::vec3(1, 0, 0)));
    }
    clip.bones.push_back(ch);
  }
  PrepareClip(clip);  // as a model asset does with its clips
  return clip;
}

void BM_PoseOneCharacter(benchmark::State& state) {
  const Skeleton s = Chain();
  const AnimationClip walk = Wave(0.0f), run = Wave(1.0f);
  std::vector<BoneTransform> a(kBones), b(kBones), blended(kBones);
  std::vector<glm::mat4> model(kBones), palette(kBones), inverseBind(kBones, glm::mat4(1.0f));
  std::vector<int> joints(kBones);
  for (int i = 0; i < kBones; ++i) joints[static_cast<size_t>(i)] = i;
  float time = 0.0f;
  for (auto _ : state) {
    time += 1.0f / 60.0f;
    SampleClip(walk, time, s.bindPose, a, {.wrap = TimeWrap::Loop});
    SampleClip(run, time, s.bindPose, b, {.wrap = TimeWrap::Loop});
    const BlendInput inputs[] = {{.pose = a, .weight = 0.3f, .boneWeights = {}},
                                 {.pose = b, .weight = 0.7f, .boneWeights = {}}};
    BlendPoses(inputs, s.bindPose, blended);
    LocalToModel(s, blended, model);
    SkinningPalette(model, joints, inverseBind, palette);
    benchmark::DoNotOptimize(palette.data());
  }
}
BENCHMARK(BM_PoseOneCharacter);

void BM_EvaluateControllers(benchmark::State& state) {
  auto asset = std::make_shared<ControllerAsset>();
  asset->parameters = {{.name = "Speed", .type = ParameterType::Float}};
  asset->clips = {"Idle", "Walk", "Run"};
  ControllerLayer base{.name = "Base"};
  base.states.push_back(
      {.name = "Move", .blendParameter = 0, .blend = {{0, 0.0f}, {1, 1.0f}, {2, 3.0f}}});
  asset->layers.push_back(base);
  std::vector<ControllerState> crowd;
  for (int i = 0; i < state.range(0); ++i) {
    crowd.emplace_back(asset, std::vector<float>{2.0f, 1.0f, 0.6f});
    crowd.back().SetFloat("Speed", 0.02f * static_cast<float>(i));
  }
  for (auto _ : state)
    for (ControllerState& c : crowd)
      benchmark::DoNotOptimize(c.Evaluate(1.0f / 60.0f).layers.data());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EvaluateControllers)->Arg(100);

// The player's committed model: its JSON, its 160 kB buffer, and every check of the loader.
void BM_LoadPlayerModel(benchmark::State& state) {
  for (auto _ : state) {
    const ModelLoadResult r = LoadModel(INKFORGE_SOURCE_DIR "/content/Models/Player.gltf");
    if (!r.model) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.model);
  }
}
BENCHMARK(BM_LoadPlayerModel)->Unit(benchmark::kMillisecond);

const char* kPlayerModel = INKFORGE_SOURCE_DIR "/content/Models/Player.gltf";

// Loading the player's model and placing one copy of it in a scene (objects, renderers, bones).
void BM_LoadModel(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ResetScene("Bench");
  for (auto _ : state) {
    auto asset = LoadModelAsset(kPlayerModel, "Models/Player");
    GameObject* player = scene.Instantiate(*MakeModelPrefab(asset));
    benchmark::DoNotOptimize(player);
    state.PauseTiming();
    engine.DestroyNow(player);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond);

// Reaches for a point in front of the chest with the right hand, from the IK hook.
class ReachForward final : public Component {
 public:
  void OnAnimatorIK(int) override {
    auto* animator = GetComponent<Animator>();
    const glm::vec3 goal = GetGameObject().TransformPoint({0.2f, 1.1f, 0.35f});
    animator->SetIKPosition(AvatarIKGoal::RightHand, goal);
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    animator->SetIKPosition(AvatarIKGoal::LeftHand, goal);
    animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.5f);
  }
};

// N copies of the player in a scene: a blend tree of three of its clips, half of them
// cross-fading into a fourth state, and hand IK on every tenth. Empty when the model lacks clips.
std::vector<GameObject*> PlaceCrowd(Scene& scene, int count) {
  auto model = LoadModelAsset(kPlayerModel, "Models/Player");
  if (model->data.clips.size() < 3) return {};
  auto asset = std::make_shared<ControllerAsset>();
  asset->parameters = {{.name = "Speed", .type = ParameterType::Float},
                       {.name = "Fade", .type = ParameterType::Bool}};
  for (int c = 0; c < 3; ++c)
    asset->clips.push_back(model->data.clips[static_cast<size_t>(c)].name);
  ControllerLayer base{.name = "Base"};
  base.states.push_back(
      {.name = "Move", .blendParameter = 0, .blend = {{0, 0.0f}, {1, 1.0f}, {2, 2.0f}}});
  base.states.push_back({.name = "Other", .clip = 2});
  // A fade long enough to stay in progress for the whole run.
  base.transitions.push_back({.from = 0,
                              .to = 1,
                              .conditions = {{.kind = ConditionKind::IsTrue, .parameter = 1}},
                              .duration = 1e6f});
  asset->layers.push_back(base);
  const PrefabRef prefab = MakeModelPrefab(model);
  std::vector<GameObject*> crowd;
  for (int i = 0; i < count; ++i) {
    GameObject* character = scene.Instantiate(*prefab);
    character->SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
    auto* animator = character->GetComponent<Animator>();
    animator->SetController(asset);
    animator->SetFloat("Speed", 0.013f * static_cast<float>(i % 150));
    animator->SetBool("Fade", i % 2 == 0);
    if (i % 10 == 0) character->AddComponent<ReachForward>();
    crowd.push_back(character);
  }
  scene.GetSystem<AnimatorSystem>().Run(Phase::Animation, 1.0f / 60.0f);  // bones bound
  return crowd;
}

// One animation pass over a crowd of N.
void BM_Animate(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ResetScene("Bench");
  const int count = static_cast<int>(state.range(0));
  if (PlaceCrowd(scene, count).empty()) {
    state.SkipWithError("the player model has fewer than three clips");
    return;
  }
  AnimatorSystem& animation = scene.GetSystem<AnimatorSystem>();
  for (auto _ : state) animation.Run(Phase::Animation, 1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Animate)->Arg(200)->Unit(benchmark::kMillisecond);

// A frame of one walking character as the game has it: the crowd moves its top object, the
// animation pass poses the bones, and physics reads every bone's version and placement (its
// ragdoll's kinematic bodies follow them).
void BM_MovedCharacterFrame(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ResetScene("Bench");
  const std::vector<GameObject*> crowd = PlaceCrowd(scene, 1);
  if (crowd.empty()) {
    state.SkipWithError("the player model has fewer than three clips");
    return;
  }
  GameObject* character = crowd.front();
  std::vector<GameObject*> parts;
  character->ForEachInHierarchy([&](GameObject& o) { parts.push_back(&o); });
  AnimatorSystem& animation = scene.GetSystem<AnimatorSystem>();
  float z = 0.0f;
  for (auto _ : state) {
    z += 0.05f;
    character->SetPositionAndRotation({0, 0, z}, glm::angleAxis(0.01f * z, glm::vec3(0, 1, 0)));
    animation.Run(Phase::Animation, 1.0f / 60.0f);
    for (GameObject* part : parts) {
      benchmark::DoNotOptimize(part->TransformVersion());
      benchmark::DoNotOptimize(part->Position());
    }
  }
  state.counters["objects"] = static_cast<double>(parts.size());
}
BENCHMARK(BM_MovedCharacterFrame);

}  // namespace
