/*
 * Checks that PoseFromController turns a controller's output into bone transforms: a cross-fade
 * inside the base layer, then a half-weight layer laid over it on masked bones. One-bone clips
 * with constant translations reduce each expected value to plain arithmetic. Clips, masks and
 * durations are matched to the asset by position, so their order must follow the asset's clips and
 * layers. Evaluate moves time on, while Output reads the last result again.
 */
#include "engine/animation/controller_pose.hpp"

#include <gtest/gtest.h>

#include "controller_fixture.hpp"
#include "engine/math/math.hpp"
#include "pose_fixture.hpp"

namespace ink {
namespace {

// A clip holding one bone at one translation for a second.
AnimationClip Hold(const char* name, int bone, glm::vec3 at) {
  AnimationClip clip{.name = name, .duration = 1.0f};
  BoneChannels b{.bone = bone};
  b.translation = {{0.0f}, {at}, Interpolation::Linear};
  clip.bones.push_back(b);
  return clip;
}

TEST(PoseFromController, CrossFadesAndLaysMaskedLayersOver) {
  auto asset = test::ParseOrFail(R"({
    "parameters": [ { "name": "Go", "type": "trigger" } ],
    "layers": [ { "name": "Base", "states": [ { "name": "A", "clip": "A" }, { "name": "B", "clip": "B" } ],
                  "transitions": [ { "from": "A", "to": "B", "duration": 1,
                                     "conditions": [ { "parameter": "Go" } ] } ] },
                { "name": "Arm", "weight": 0.5, "mask": [ "lower" ],
                  "states": [ { "name": "Reach", "clip": "Reach" } ] } ] })");
  const Skeleton s = test::ThreeBoneChain();
  const AnimationClip a = Hold("A", 1, {0, 2, 0}), b = Hold("B", 1, {4, 2, 0}),
                      reach = Hold("Reach", 2, {1, 0, 6});
  // The asset's clip order is A, B, Reach.
  const AnimationClip* clips[] = {&a, &b, &reach};
  const std::vector<std::vector<float>> masks = {LayerMaskWeights(asset->layers[0], s),
                                                 LayerMaskWeights(asset->layers[1], s)};
  ControllerState c(asset, {1, 1, 1});
  ControllerPoseScratch scratch;
  std::vector<BoneTransform> pose(3);

  PoseFromController(c.Evaluate(0.1f), clips, s, masks, scratch, pose);
  EXPECT_TRUE(Approximately(pose[1].translation, {0, 2, 0}));
  EXPECT_TRUE(Approximately(pose[2].translation, {1, 0, 3}));  // half way from bind (1,0,0)
  EXPECT_TRUE(Approximately(pose[0].translation, {0, 0, 0}));

  c.SetTrigger("Go");
  // This step takes the trigger and starts the one-second fade at 0; the next 0.5 s brings it half
  // way, so x is (0 + 4) / 2 = 2.
  c.Evaluate(0.1f);
  PoseFromController(c.Evaluate(0.5f), clips, s, masks, scratch, pose);
  EXPECT_TRUE(Approximately(pose[1].translation, {2, 2, 0}));

  // A clip the model lacks drops out; the other one carries the layer alone.
  const AnimationClip* withoutB[] = {&a, nullptr, &reach};
  // Output is posed again without a new step, so the fade is still half way and only the clip
  // table differs.
  PoseFromController(c.Output(), withoutB, s, masks, scratch, pose);
  EXPECT_TRUE(Approximately(pose[1].translation, {0, 2, 0}));
}

}  // namespace
}  // namespace ink
