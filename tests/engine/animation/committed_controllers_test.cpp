// The controllers in content/Animators load, and every clip and bone they name is in the model of
// the same name in content/Models.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/animation/controller.hpp"
#include "engine/animation/controller_state.hpp"
#include "engine/animation/gltf_loader.hpp"

namespace ink {
namespace {

TEST(CommittedControllers, LoadAndMatchTheirModels) {
  const auto content = std::filesystem::path(INKFORGE_SOURCE_DIR) / "content";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(content / "Animators")) {
    SCOPED_TRACE(entry.path().filename().string());
    const ControllerLoadResult controller = LoadController(entry.path());
    ASSERT_TRUE(controller.asset) << controller.error;
    const ModelLoadResult model =
        LoadModel(content / "Models" / (entry.path().stem().string() + ".gltf"));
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

TEST(CommittedControllers, PlayerThrowsOnceAndReleasesOnce) {
  const auto content = std::filesystem::path(INKFORGE_SOURCE_DIR) / "content";
  ControllerLoadResult controller = LoadController(content / "Animators/Player.json");
  ASSERT_TRUE(controller.asset) << controller.error;
  const ModelLoadResult model = LoadModel(content / "Models/Player.gltf");
  ASSERT_TRUE(model.model) << model.error;
  auto asset = std::make_shared<const ControllerAsset>(std::move(*controller.asset));
  std::vector<float> durations;
  for (const std::string& name : asset->clips)
    for (const AnimationClip& clip : model.model->clips)
      if (clip.name == name) durations.push_back(clip.duration);
  ASSERT_EQ(durations.size(), asset->clips.size());
  ControllerState player(asset, durations);
  auto state = [&] { return asset->layers[0].states[player.CurrentState(0)].name; };

  player.SetBool("Armed", true);
  for (int frame = 0; frame < 30; ++frame) player.Evaluate(1.0f / 60.0f);
  EXPECT_EQ(state(), "HoldIdle");
  player.SetTrigger("Throw");
  int releases = 0;
  bool threw = false;
  for (int frame = 0; frame < 180; ++frame) {
    for (const FiredEvent& e : player.Evaluate(1.0f / 60.0f).events)
      releases += asset->events[e.event].operation == "ReleaseWeapon";
    threw = threw || state() == "Throw";
  }
  EXPECT_TRUE(threw);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(state(), "HoldIdle");  // back through Idle, still armed
}

}  // namespace
}  // namespace ink
