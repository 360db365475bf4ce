/*
 * Measures how far objects really turn, as well as where they end up, since different routes can
 * share one end rotation. A helper adds up the turn frame by frame, which separates the short way
 * from the long way and full turns from none. Durations are matched to frame counts at 60 per
 * second.
 */
#include <gtest/gtest.h>

#include "engine/math/math.hpp"
#include "tween_fixture.hpp"

namespace ink {
namespace {

using RotateTest = test::TweenFixture;

// Sums the angle turned frame by frame until the tween ends.
float AngleTurned(Engine& engine, GameObject& o, int frames) {
  float turned = 0.0f;
  glm::quat last = o.LocalRotation();
  for (int i = 0; i < frames; ++i) {
    engine.Frame();
    // Adds the small steps because comparing start with end would give 0 for two full turns. This
    // needs steps of less than half a turn, as a larger one would be measured the short way round.
    turned += Angle(last, o.LocalRotation());
    last = o.LocalRotation();
  }
  return turned;
}

TEST_F(RotateTest, FastModeTakesTheShortestWayAndNeverTurnsBeyond360) {
  struct Case {
    glm::vec3 from, to;
    float turned;
  };
  const Case cases[] = {
      {{0, 350, 0}, {0, 10, 0}, 20.0f},  // across 0, not back the long way
      {{0, 0, 0}, {0, 270, 0}, 90.0f},   // -90 is shorter than +270
      {{0, 0, 0}, {0, 720, 0}, 0.0f},    // two full turns are no turn at all
      {{0, 0, 0}, {60, 0, 0}, 60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to.y);
    box->SetLocalEulerAngles(c.from);
    DOLocalRotate(*box, c.to, 0.5f, RotateMode::Fast);
    EXPECT_NEAR(AngleTurned(engine, *box, 30), c.turned, 0.05f);
    EXPECT_EQ(box->LocalRotation(), EulerToQuat(c.to));  // lands exactly
  }
}

TEST_F(RotateTest, FastBeyond360RunsEachAngleToItsValue) {
  // Linear easing spreads 720 degrees over 60 frames, 12 per frame, well within what the helper
  // can measure.
  DOLocalRotate(*box, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  EXPECT_NEAR(AngleTurned(engine, *box, 60), 720.0f, 0.5f);
}

TEST_F(RotateTest, WorldRotationUnderATurnedParentEndsOnTheWorldTarget) {
  GameObject* parent = engine.ActiveScene().CreateObject("Parent");
  parent->SetEulerAngles({0, 90, 0});
  box->SetParent(parent);
  DORotate(*box, {0, 180, 0}, 0.25f);
  engine.RunFrames(15);
  EXPECT_LT(Angle(box->Rotation(), EulerToQuat({0, 180, 0})), 0.01f);
  // The parent already supplies 90 of the 180 degrees, so the local rotation must end on the other
  // 90.
  EXPECT_LT(Angle(box->LocalRotation(), EulerToQuat({0, 90, 0})), 0.01f);
}

TEST_F(RotateTest, LookAtEndsFacingThePointSeenFromTheStart) {
  box->SetPosition({1, 0, 1});
  DOLookAt(*box, {1, 0, -4}, 0.3f).OnComplete(Note("done"));
  engine.RunFrames(18);
  // From (1, 0, 1) the point (1, 0, -4) lies straight along -z, so the forward direction can be
  // compared with a plain axis.
  EXPECT_TRUE(Approximately(box->Forward(), glm::vec3(0, 0, -1)));
  EXPECT_EQ(journal, std::vector<std::string>{"done@18"});
}

}  // namespace
}  // namespace ink
