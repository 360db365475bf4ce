/*
 * Builds small clips by hand, samples them into poses and compares the result with values worked
 * out from the keys. The early tests cover key lookup, time wrapping, the rest pose and rotation
 * blending, and one checks the messages for malformed clips. The later ones sample a prepared clip
 * beside a copy whose tables are cleared and demand identical bytes. A clip must be prepared after
 * its last key change, or the tables no longer describe its keys.
 */
#include "engine/animation/sampling.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/gltf_loader.hpp"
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
  // Times and values are parallel lists, one value for each time. The uneven gaps of 1 and 2
  // seconds show whether the blend is scaled by the length of its own gap.
  b.translation = {{0, 1, 3}, {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}}, interpolation};
  clip.bones.push_back(b);
  return clip;
}

glm::vec3 UpperAt(const AnimationClip& clip, float time, TimeWrap wrap = TimeWrap::Clamp) {
  const Skeleton s = test::ThreeBoneChain();
  std::vector<BoneTransform> pose(3);
  // The rest pose puts the upper bone at (0, 1, 0), while the clip's first key is (0, 0, 0). A
  // result still holding y = 1 would mean that the keys were added to the rest pose or ignored.
  SampleClip(clip, time, s.bindPose, pose, {.wrap = wrap});
  return pose[1].translation;
}

TEST(SampleClip, TranslationAtAndBetweenKeys) {
  struct Case {
    Interpolation interpolation;
    float time;
    glm::vec3 expected;
  };
  // Linear at 2.0 is halfway through the gap from 1 to 3, giving (2, 2, 0). Step holds the earlier
  // key until the next one's exact time, so 2.9 still gives (2, 0, 0) and 3.0 gives (2, 4, 0).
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
  // Looping removes whole durations of 3 seconds: 3.25 becomes 0.25 and 8 becomes 2. A negative
  // time has to wrap upwards, so -2.75 also becomes 0.25.
  EXPECT_TRUE(Approximately(UpperAt(clip, 3.25f, TimeWrap::Loop), {0.5f, 0, 0}));
  EXPECT_TRUE(Approximately(UpperAt(clip, -2.75f, TimeWrap::Loop), {0.5f, 0, 0}));
  EXPECT_TRUE(Approximately(UpperAt(clip, 8.0f, TimeWrap::Loop), {2, 2, 0}));
}

TEST(SampleClip, BonesAndChannelsWithoutKeysKeepTheRestPose) {
  const Skeleton s = test::ThreeBoneChain();
  std::vector<BoneTransform> pose(3);
  SampleClip(MovingClip(Interpolation::Linear), 1.0f, s.bindPose, pose);
  // Bone 2 has no channels at all and bone 1 has only translation keys, so this covers both a
  // whole bone and single channels falling back to rest.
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
  // A quaternion and its negative are the same rotation, so a blend must flip one key when their
  // dot product is negative. From 170 to -170 the short way is 20 degrees through 180, not 340
  // back through 0.
  const Case cases[] = {
      {"quarter turn", AboutY(0), AboutY(90), 45},
      {"negated key", AboutY(0), -AboutY(90), 45},
      {"across 180", AboutY(170), AboutY(-170), 180},
      {"backwards", AboutY(60), AboutY(0), 30},
  };
  // Halfway between two keys both methods give the same rotation by symmetry, so one expected
  // angle serves for both.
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
  // A quarter of 120 degrees is 30. The call passes no options, so it also relies on slerp being
  // the default.
  EXPECT_NEAR(Angle(pose[0].rotation, AboutY(0)), 30.0f, 1e-2f);
  // Normalised lerp runs ahead in the first quarter of a wide arc.
  SampleClip(clip, 0.25f, rest, pose, {.rotation = RotationInterpolation::Nlerp});
  // As quaternions the keys are only 60 degrees apart, and normalising 0.75 of the first plus 0.25
  // of the second gives a turn of about 27.8 degrees. The check takes the absolute difference from
  // 30.
  EXPECT_GT(std::abs(Angle(pose[0].rotation, AboutY(0)) - 30.0f), 0.5f);
}

TEST(CheckClip, NamesTheFault) {
  AnimationClip clip = MovingClip(Interpolation::Linear);
  EXPECT_EQ(CheckClip(clip, 3), "");
  // The clip moves bone 1, and a skeleton of one bone has only index 0.
  EXPECT_NE(CheckClip(clip, 1).find("out of range"), std::string::npos);
  clip.bones[0].translation.times = {0, 2, 1};
  EXPECT_NE(CheckClip(clip, 3).find("backwards"), std::string::npos);
  // The times are still out of order here, so the clip now has two faults and the message must
  // mention the values all the same.
  clip.bones[0].translation.values.pop_back();
  EXPECT_NE(CheckClip(clip, 3).find("values"), std::string::npos);
}

// A prepared clip must sample to exactly the floats of the same clip unprepared: the tables only
// save work, and any drift would move a character's bones (and what collides with them).
bool SameBits(const std::vector<BoneTransform>& a, const std::vector<BoneTransform>& b) {
  // Comparing bytes is stricter than comparing floats, since 0 and -0 count as different. The
  // sizes are compared first so that memcmp stays inside both arrays.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

// Samples `prepared` and its unprepared copy at many times, both wraps and both interpolations.
void ExpectSameSamples(const AnimationClip& prepared, const std::vector<BoneTransform>& rest) {
  // The argument must already be prepared, otherwise both sides take the same path and the
  // comparison proves nothing.
  AnimationClip plain = prepared;
  plain.tables = {};
  std::vector<BoneTransform> fast(rest.size()), slow(rest.size());
  for (RotationInterpolation how : {RotationInterpolation::Slerp, RotationInterpolation::Nlerp})
    for (TimeWrap wrap : {TimeWrap::Clamp, TimeWrap::Loop})
      for (int step = -5; step <= 400; ++step) {
        // Times run from about -0.07 to 5.48 seconds, so a two-second clip is sampled before its
        // start, past its end and through more than two loops.
        const float time = static_cast<float>(step) * 0.0137f;
        const SamplingOptions options{.wrap = wrap, .rotation = how};
        SampleClip(prepared, time, rest, fast, options);
        SampleClip(plain, time, rest, slow, options);
        ASSERT_TRUE(SameBits(fast, slow)) << prepared.name << " at " << time;
      }
}

// Key pairs that take each way through the slerp: a wide turn, one across the hemisphere, keys
// too close to tell apart, the same key twice; two timelines, a step channel and scale keys.
AnimationClip AwkwardClip() {
  AnimationClip clip{.name = "awkward", .duration = 2.0f};
  BoneChannels turn{.bone = 0};
  // The time 1.2 appears twice, which makes a gap of zero length that must not lead to a division
  // by zero.
  turn.rotation = {
      {0, 0.4f, 0.8f, 1.2f, 1.2f, 2.0f},
      {AboutY(0), AboutY(150), -AboutY(200), AboutY(200.0001f), AboutY(200.0001f), AboutY(-90)},
      Interpolation::Linear};
  turn.translation = {{0, 1, 2}, {{0, 0, 0}, {1, 2, 3}, {-1, 0, 1}}, Interpolation::Linear};
  clip.bones.push_back(turn);
  BoneChannels other{.bone = 1};
  // These keys start after 0 and end before the clip's 2 seconds, so some times inside the clip
  // lie outside the keys.
  other.rotation = {
      {0.1f, 0.7f, 1.9f},
      {AboutY(10), glm::angleAxis(2.0f, glm::normalize(glm::vec3(1, 1, 0))), AboutY(-170)},
      Interpolation::Linear};
  other.scale = {{0, 2}, {{1, 1, 1}, {2, 0.5f, 1}}, Interpolation::Step};
  clip.bones.push_back(other);
  PrepareClip(clip);
  return clip;
}

// More distinct timelines than sampling shares searches for: each channel searches its own.
AnimationClip ManyTimelinesClip() {
  AnimationClip clip{.name = "many timelines", .duration = 1.0f};
  for (int b = 0; b < 12; ++b) {
    // Twelve entries share three bones, so each bone is written by four of them and both ways of
    // sampling must apply them in the same order.
    BoneChannels ch{.bone = b % 3};
    // The middle key runs from 0.05 to 0.82, which keeps each timeline distinct and in order
    // between 0 and 1.
    const float split = 0.05f + 0.07f * static_cast<float>(b);
    ch.rotation = {
        {0, split, 1}, {AboutY(0), AboutY(40.0f * b), AboutY(-30)}, Interpolation::Linear};
    clip.bones.push_back(ch);
  }
  PrepareClip(clip);
  return clip;
}

TEST(PreparedClip, SamplesToTheSameBitsAsUnprepared) {
  const Skeleton chain = test::ThreeBoneChain();
  ExpectSameSamples(AwkwardClip(), chain.bindPose);
  ExpectSameSamples(ManyTimelinesClip(), chain.bindPose);
  for (const char* name : {"Player", "Enemy", "BigEnemy"}) {
    SCOPED_TRACE(name);
    const ModelLoadResult r = LoadModel(std::filesystem::path(INKFORGE_SOURCE_DIR) / "content" /
                                        "Models" / (std::string(name) + ".gltf"));
    ASSERT_TRUE(r.model) << r.error;
    const Skeleton skeleton = r.model->MakeSkeleton();
    // The clip is taken by value because PrepareClip writes to it and the loaded model is const.
    for (AnimationClip clip : r.model->clips) {
      PrepareClip(clip);
      ExpectSameSamples(clip, skeleton.bindPose);
    }
  }
}

TEST(PreparedClip, PreparingAgainFollowsChangedKeys) {
  AnimationClip clip = AwkwardClip();
  // Negating this key changes which of its neighbours need a sign flip, and the second bone's
  // timeline shrinks from three keys to two. Anything left over from the first preparation would
  // show up as a difference.
  clip.bones[0].rotation.values[1] = -AboutY(60);
  clip.bones[1].rotation.times = {0.0f, 1.5f};
  clip.bones[1].rotation.values = {AboutY(90), AboutY(-45)};
  PrepareClip(clip);
  ExpectSameSamples(clip, test::ThreeBoneChain().bindPose);
}

}  // namespace
}  // namespace ink
