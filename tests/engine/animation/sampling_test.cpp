#include "engine/animation/sampling.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/math.hpp"
#include "pose_fixture.hpp"

namespace ink {
namespace {

using test::AboutY;
using test::SameRotation;

// The upper bone moves (0,0,0) → (2,0,0) → (2,4,0) at 0, 1 and 3 seconds.
AnimationClip MovingClip(Interpolation interpolation) {
  AnimationClip clip{.name = "move", .duration = 3.0f};
  BoneChannels b{.bone = 1};
  b.translation = {{0, 1, 3}, {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}}, interpolation};
  clip.bones.push_back(b);
  return clip;
}

glm::vec3 UpperAt(const AnimationClip& clip, float time, TimeWrap wrap = TimeWrap::Clamp) {
  const Skeleton s = test::ThreeBoneChain();
  std::vector<BoneTransform> pose(3);
  SampleClip(clip, time, s.bindPose, pose, {.wrap = wrap});
  return pose[1].translation;
}

TEST(SampleClip, TranslationAtAndBetweenKeys) {
  struct Case {
    Interpolation interpolation;
    float time;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {Interpolation::Linear, 0.0f, {0, 0, 0}},     {Interpolation::Linear, 1.0f, {2, 0, 0}},
      {Interpolation::Linear, 0.25f, {0.5f, 0, 0}}, {Interpolation::Linear, 2.0f, {2, 2, 0}},
      {Interpolation::Linear, 3.0f, {2, 4, 0}},     {Interpolation::Step, 0.99f, {0, 0, 0}},
      {Interpolation::Step, 1.0f, {2, 0, 0}},       {Interpolation::Step, 2.9f, {2, 0, 0}},
      {Interpolation::Step, 3.0f, {2, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "step " << (c.interpolation == Interpolation::Step) << " t " << c.time);
    EXPECT_TRUE(Approximately(UpperAt(MovingClip(c.interpolation), c.time), c.expected));
  }
}

TEST(SampleClip, ClampsOrLoopsOutsideTheClip) {
  const AnimationClip clip = MovingClip(Interpolation::Linear);
  EXPECT_TRUE(Approximately(UpperAt(clip, 5.0f), {2, 4, 0}));
  EXPECT_TRUE(Approximately(UpperAt(clip, -1.0f), {0, 0, 0}));
  EXPECT_TRUE(Approximately(UpperAt(clip, 3.25f, TimeWrap::Loop), {0.5f, 0, 0}));
  EXPECT_TRUE(Approximately(UpperAt(clip, -2.75f, TimeWrap::Loop), {0.5f, 0, 0}));
  EXPECT_TRUE(Approximately(UpperAt(clip, 8.0f, TimeWrap::Loop), {2, 2, 0}));
}

TEST(SampleClip, BonesAndChannelsWithoutKeysKeepTheRestPose) {
  const Skeleton s = test::ThreeBoneChain();
  std::vector<BoneTransform> pose(3);
  SampleClip(MovingClip(Interpolation::Linear), 1.0f, s.bindPose, pose);
  EXPECT_TRUE(Approximately(pose[2].translation, s.bindPose[2].translation));
  EXPECT_TRUE(SameRotation(pose[1].rotation, s.bindPose[1].rotation));
  EXPECT_TRUE(Approximately(pose[1].scale, glm::vec3(1)));
}

TEST(SampleClip, RotationsTakeTheShorterArc) {
  struct Case {
    const char* name;
    glm::quat from, to;
    float expectedYDegrees;  // halfway, about +y
  };
  const Case cases[] = {
      {"quarter turn", AboutY(0), AboutY(90), 45},
      {"negated key", AboutY(0), -AboutY(90), 45},
      {"across 180", AboutY(170), AboutY(-170), 180},
      {"backwards", AboutY(60), AboutY(0), 30},
  };
  for (RotationInterpolation how : {RotationInterpolation::Slerp, RotationInterpolation::Nlerp}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      AnimationClip clip{.name = "turn", .duration = 1.0f};
      BoneChannels b{.bone = 0};
      b.rotation = {{0, 1}, {c.from, c.to}, Interpolation::Linear};
      clip.bones.push_back(b);
      std::vector<BoneTransform> rest(1), pose(1);
      SampleClip(clip, 0.5f, rest, pose, {.rotation = how});
      EXPECT_TRUE(SameRotation(pose[0].rotation, AboutY(c.expectedYDegrees)))
          << Angle(pose[0].rotation, AboutY(c.expectedYDegrees));
    }
  }
}

TEST(SampleClip, SlerpKeepsAnEvenAngularPace) {
  AnimationClip clip{.name = "turn", .duration = 1.0f};
  BoneChannels b{.bone = 0};
  b.rotation = {{0, 1}, {AboutY(0), AboutY(120)}, Interpolation::Linear};
  clip.bones.push_back(b);
  std::vector<BoneTransform> rest(1), pose(1);
  SampleClip(clip, 0.25f, rest, pose);
  EXPECT_NEAR(Angle(pose[0].rotation, AboutY(0)), 30.0f, 1e-2f);
  // Normalised lerp runs ahead in the first quarter of a wide arc.
  SampleClip(clip, 0.25f, rest, pose, {.rotation = RotationInterpolation::Nlerp});
  EXPECT_GT(std::abs(Angle(pose[0].rotation, AboutY(0)) - 30.0f), 0.5f);
}

TEST(CheckClip, NamesTheFault) {
  AnimationClip clip = MovingClip(Interpolation::Linear);
  EXPECT_EQ(CheckClip(clip, 3), "");
  EXPECT_NE(CheckClip(clip, 1).find("out of range"), std::string::npos);
  clip.bones[0].translation.times = {0, 2, 1};
  EXPECT_NE(CheckClip(clip, 3).find("backwards"), std::string::npos);
  clip.bones[0].translation.values.pop_back();
  EXPECT_NE(CheckClip(clip, 3).find("values"), std::string::npos);
}

}  // namespace
}  // namespace ink
