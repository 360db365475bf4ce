// The controllers in content/Animators load, and every clip and bone they name is in the model of
// the same name in content/Models (the hand rig drives the player). The code that plays them
// relies on the parameter, state and operation names checked here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/animation/controller.hpp"
#include "engine/animation/controller_state.hpp"
#include "engine/animation/gltf_loader.hpp"

namespace ink {
namespace {

const std::filesystem::path kContent = std::filesystem::path(INKFORGE_SOURCE_DIR) / "content";

// The model a controller animates: the one of the same name, or the player's for the hand rig.
std::string ModelFor(const std::string& controller) {
  return controller == "HandIK" ? "Player" : controller;
}

TEST(CommittedControllers, LoadAndMatchTheirModels) {
  const std::filesystem::path& content = kContent;
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(content / "Animators")) {
    SCOPED_TRACE(entry.path().filename().string());
    const ControllerLoadResult controller = LoadController(entry.path());
    ASSERT_TRUE(controller.asset) << controller.error;
    const ModelLoadResult model =
        LoadModel(content / "Models" / (ModelFor(entry.path().stem().string()) + ".gltf"));
    ASSERT_TRUE(model.model) << model.error;
    for (const std::string& clip : controller.asset->clips) {
      const auto& clips = model.model->clips;
      EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [&](const AnimationClip& c) {
        return c.name == clip;
      })) << clip;
    }
    const Skeleton skeleton = model.model->MakeSkeleton();
    for (const ControllerLayer& layer : controller.asset->layers) {
      std::vector<std::string> missing;
      LayerMaskWeights(layer, skeleton, &missing);
      EXPECT_TRUE(missing.empty()) << layer.name << ": " << missing.front();
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// A controller as the game plays it, with the clip lengths of its model.
struct Playing {
  std::shared_ptr<const ControllerAsset> asset;
  std::unique_ptr<ControllerState> state;

  explicit Playing(const std::string& name) {
    ControllerLoadResult controller = LoadController(kContent / "Animators" / (name + ".json"));
    EXPECT_TRUE(controller.asset) << controller.error;
    const ModelLoadResult model = LoadModel(kContent / "Models" / (ModelFor(name) + ".gltf"));
    EXPECT_TRUE(model.model) << model.error;
    if (!controller.asset || !model.model) return;
    asset = std::make_shared<const ControllerAsset>(std::move(*controller.asset));
    std::vector<float> durations;
    for (const std::string& clip : asset->clips)
      for (const AnimationClip& c : model.model->clips)
        if (c.name == clip) durations.push_back(c.duration);
    EXPECT_EQ(durations.size(), asset->clips.size());
    state = std::make_unique<ControllerState>(asset, durations);
  }
  std::string Current() const { return asset->layers[0].states[state->CurrentState(0)].name; }
  // Runs `frames` frames of 60 Hz, counts the events calling `operation` and notes whether
  // `passing` was played on the way.
  int Run(int frames, const std::string& operation = "", const std::string& passing = "") {
    int calls = 0;
    for (int frame = 0; frame < frames; ++frame) {
      for (const FiredEvent& e : state->Evaluate(1.0f / 60.0f).events)
        calls += asset->events[e.event].operation == operation;
      passed = passed || Current() == passing;
    }
    return calls;
  }
  bool passed = false;
};

TEST(CommittedControllers, PlayerKicksOnceAndReleasesOnce) {
  Playing player("Player");
  ASSERT_TRUE(player.state);
  ASSERT_TRUE(player.state->SetFloat("State", 1.0f));  // holding a weapon
  player.Run(30);
  EXPECT_EQ(player.Current(), "Move");
  ASSERT_TRUE(player.state->SetTrigger("Kick"));
  EXPECT_EQ(player.Run(180, "OnThrowComplete", "Throw"), 1);
  EXPECT_TRUE(player.passed);
  EXPECT_EQ(player.Current(), "Move");
  // Death and the hand rig's weights are set by code by name.
  EXPECT_TRUE(player.state->Play("Death"));
  Playing hands("HandIK");
  ASSERT_TRUE(hands.state);
  for (const char* weight : {"HandWeightR", "HandWeightL"}) {
    EXPECT_TRUE(hands.state->SetFloat(weight, 0.5f)) << weight;
    EXPECT_EQ(hands.asset->parameters[hands.asset->FindParameter(weight)].defaultFloat, 0.0f);
  }
}

TEST(CommittedControllers, EnemiesWalkAndLeap) {
  for (const char* name : {"Enemy", "BigEnemy"}) {
    SCOPED_TRACE(name);
    Playing enemy(name);
    ASSERT_TRUE(enemy.state);
    EXPECT_EQ(enemy.Current(), "Idle");
    ASSERT_TRUE(enemy.state->SetBool("Walk", true));
    ASSERT_TRUE(enemy.state->SetFloat("State", 1.0f));
    enemy.Run(30);
    EXPECT_EQ(enemy.Current(), "Walk");
    // The big gait is the walking state's blend at State 1.
    const LayerPlayback& walking = enemy.state->Output().layers[0];
    ASSERT_EQ(walking.samples.size(), 1u);
    EXPECT_EQ(enemy.asset->clips[walking.samples[0].clip], "BigWalk");
    ASSERT_TRUE(enemy.state->SetTrigger("Leap"));
    EXPECT_EQ(enemy.Run(120, "Land", "Leap"), 1);
    EXPECT_TRUE(enemy.passed);
    EXPECT_EQ(enemy.Current(), "Walk");
    ASSERT_TRUE(enemy.state->SetBool("Walk", false));
    enemy.Run(30);
    EXPECT_EQ(enemy.Current(), "Idle");
    EXPECT_TRUE(enemy.state->Play("Leap"));
  }
}

}  // namespace
}  // namespace ink
