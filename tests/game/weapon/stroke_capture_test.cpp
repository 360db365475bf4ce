// Stroke capture and the stroke line, driven through scripted pointer events and the drawing
// camera's ray casts.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <string>

#include "weapon_test_scene.hpp"

namespace ink::test {

using namespace ink::game;
namespace {

constexpr int kFramesToWeapon = 6;  // 0.1 s at 60 frames per second

int LiveLines(Scene& scene) {
  return static_cast<int>(scene.FindObjectsOfType<DrawLineRenderer>().size());
}

TEST(StrokeCaptureTest, StrokeNeedsFifteenPercentOfTheInk) {
  // inkVolume 4: a stroke is kept from 0.6 charged units on.
  struct Case {
    float charged;
    bool becomesWeapon;
  };
  for (const Case c : {Case{0.58f, false}, Case{0.62f, true}, Case{2.0f, true}}) {
    SCOPED_TRACE(c.charged);
    DrawingRig rig;
    rig.StraightStroke(c.charged);
    EXPECT_EQ(rig.starts, 1);
    EXPECT_NEAR(rig.builder->inkUsed, c.charged, 1e-3f);
    EXPECT_EQ(LiveLines(rig.scene), 0) << "the line goes in the release frame either way";
    EXPECT_EQ(rig.stops, c.becomesWeapon ? 1 : 0);
    EXPECT_EQ(rig.builder->weapons.size(), c.becomesWeapon ? 1u : 0u);
    EXPECT_EQ(rig.builder->points.empty(), !c.becomesWeapon);
    rig.Hold(kFramesToWeapon + 2);
    EXPECT_EQ(rig.weapons.size(), c.becomesWeapon ? 1u : 0u);
  }
}

TEST(StrokeCaptureTest, HoldingStillAddsNothingAndSpendsNothing) {
  DrawingRig rig;
  rig.Press(DrawingRig::OnSurface(0, 0));
  rig.MoveTo(DrawingRig::OnSurface(0.5f, 0));
  rig.MoveTo(DrawingRig::OnSurface(1.0f, 0));
  const auto points = rig.builder->points;
  const float ink = rig.builder->inkUsed;
  ASSERT_EQ(points.size(), 3u);
  rig.Hold(10);                                // no events at all
  rig.MoveTo(DrawingRig::OnSurface(1.0f, 0));  // a move to where the finger already is
  EXPECT_EQ(rig.builder->points, points);
  EXPECT_FLOAT_EQ(rig.builder->inkUsed, ink);
  // The line is still refreshed and ends at the latest point.
  const LineRenderer* line = rig.builder->drawLineRenderer->lineRenderer.Get();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Positions(), points);
}

TEST(StrokeCaptureTest, SpentInkStopsNewPointsAndReleaseStillBuilds) {
  DrawingRig rig(1.0f);
  rig.Press(DrawingRig::OnSurface(-3, 0));
  for (int i = 1; i <= 20; ++i) rig.MoveTo(DrawingRig::OnSurface(-3.0f + 0.15f * i, 0));
  // First segment free, then 0.15 per point: six fit into the budget, the seventh does not.
  const auto& points = rig.builder->points;
  EXPECT_EQ(points.size(), 8u);
  EXPECT_GE(rig.builder->inkUsed, 1.0f) << "the refused point leaves the ink over the budget";
  const auto kept = points;
  rig.MoveTo(DrawingRig::OnSurface(2, 2));
  EXPECT_EQ(rig.builder->points, kept);
  EXPECT_EQ(rig.builder->drawLineRenderer->points, kept);
  rig.Release();
  rig.Hold(kFramesToWeapon);
  EXPECT_EQ(rig.stops, 1);
  EXPECT_EQ(rig.weapons.size(), 1u);
}

TEST(StrokeCaptureTest, PressOffTheSurfaceStartsNothing) {
  DrawingRig rig;
  rig.Press(DrawingRig::OnSurface(0, 7));  // on screen, beyond the surface
  for (float z = 6.5f; z > -3.0f; z -= 0.5f) rig.MoveTo(DrawingRig::OnSurface(0, z));
  rig.Release();
  rig.Hold(kFramesToWeapon);
  EXPECT_EQ(rig.starts, 0);
  EXPECT_FALSE(rig.builder->pressed);
  EXPECT_TRUE(rig.builder->points.empty());
  EXPECT_EQ(LiveLines(rig.scene), 0);
  EXPECT_TRUE(rig.weapons.empty());
}

TEST(StrokeCaptureTest, JumpOverTheEdgeIsOneChargedSegment) {
  DrawingRig rig;
  rig.Press(DrawingRig::OnSurface(-1, 4));
  rig.MoveTo(DrawingRig::OnSurface(0, 4));
  rig.MoveTo(DrawingRig::OnSurface(0, 4.5f));
  const float before = rig.builder->inkUsed;
  rig.MoveTo(DrawingRig::OnSurface(0, 6));  // off the surface: no point
  rig.MoveTo(DrawingRig::OnSurface(1, 7));
  EXPECT_EQ(rig.builder->points.size(), 3u);
  rig.MoveTo(DrawingRig::OnSurface(1.5f, 4.5f));  // back on, somewhere else
  ASSERT_EQ(rig.builder->points.size(), 4u);
  EXPECT_NEAR(rig.builder->inkUsed - before, 1.5f, 1e-3f);
  EXPECT_TRUE(glm::all(
      glm::epsilonEqual(rig.builder->points.back(), DrawingRig::OnSurface(1.5f, 4.5f), 1e-3f)));
}

TEST(StrokeCaptureTest, PressAndReleaseInOneFrameCountAsAPress) {
  DrawingRig rig;
  const glm::vec2 at = rig.ScreenOf(DrawingRig::OnSurface(0, 0));
  rig.engine.GetInput().Push({PointerEvent::Type::Press, at});
  rig.engine.GetInput().Push({PointerEvent::Type::Release, at});
  rig.engine.Frame();
  EXPECT_EQ(rig.starts, 1);
  EXPECT_TRUE(rig.builder->pressed);
  EXPECT_EQ(rig.builder->points.size(), 1u) << "the press point is the stroke's first point";
  // One point is a line of one position, shown in the frame it was taken.
  const LineRenderer* line = rig.builder->drawLineRenderer->lineRenderer.Get();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Positions(), rig.builder->points);
  rig.engine.Frame();  // the release arrives now
  EXPECT_FALSE(rig.builder->pressed);
  EXPECT_EQ(rig.stops, 0);
}

TEST(StrokeCaptureTest, PressWhereTheLastStrokeEndedWaitsForTheFingerToMove) {
  // The last accepted point outlives its stroke: a press on it adds no point of its own.
  struct Case {
    std::string what;
    glm::vec3 pressAt;
    size_t pointsAfterPress;
  };
  const glm::vec3 lastEnd = DrawingRig::OnSurface(-1.0f, 1.0f);
  for (const Case& c : {Case{"on the last accepted point", lastEnd, 0},
                        Case{"elsewhere", DrawingRig::OnSurface(1.0f, 1.0f), 1}}) {
    SCOPED_TRACE(c.what);
    DrawingRig rig;
    rig.Stroke({DrawingRig::OnSurface(-1.5f, 1.0f), DrawingRig::OnSurface(-1.2f, 1.0f), lastEnd});
    ASSERT_EQ(rig.stops, 0) << "too short: thrown away";
    rig.Press(c.pressAt);
    EXPECT_EQ(rig.starts, 2);
    ASSERT_EQ(rig.builder->points.size(), c.pointsAfterPress);
    rig.MoveTo(DrawingRig::OnSurface(0.0f, 0.0f));
    ASSERT_EQ(rig.builder->points.size(), c.pointsAfterPress + 1);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(
        rig.builder->points.front(),
        c.pointsAfterPress ? c.pressAt : DrawingRig::OnSurface(0.0f, 0.0f), 1e-3f)));
  }
}

TEST(StrokeCaptureTest, DrawingCreatesOnlyTheOneLineObject) {
  DrawingRig rig;
  const size_t idle = CountObjects(rig.scene);
  rig.Press(DrawingRig::OnSurface(-3, 0));
  const size_t drawing = CountObjects(rig.scene);
  EXPECT_EQ(drawing, idle + 1);
  for (int i = 1; i <= 40; ++i) {
    rig.MoveTo(DrawingRig::OnSurface(-3.0f + 0.05f * i, 0.02f * i));
    ASSERT_EQ(CountObjects(rig.scene), drawing) << "frame " << i;
  }
  // The line shows every point in the frame it was taken.
  EXPECT_EQ(rig.builder->drawLineRenderer->lineRenderer->Positions(), rig.builder->points);
}

TEST(StrokeCaptureTest, PressOnTheSurfaceRemovesEarlierSplineObjects) {
  DrawingRig rig;
  rig.StraightStroke(1.0f);
  rig.Hold(kFramesToWeapon);
  ASSERT_EQ(rig.builder->weapons.size(), 1u);
  Ref<GameObject> spline = rig.builder->weapons.front();
  ASSERT_TRUE(spline);
  rig.Press(DrawingRig::OnSurface(0, 0));
  EXPECT_FALSE(spline) << "gone by the end of the press frame";
  EXPECT_TRUE(rig.builder->weapons.empty());
  EXPECT_TRUE(rig.weapons.front()) << "the finished weapon is the player's, not the builder's";
}

TEST(StrokeCaptureTest, InkSliderEasesToTheInkLeftInAFewFrames) {
  DrawingRig rig;
  rig.Press(DrawingRig::OnSurface(-2, 0));
  rig.MoveTo(DrawingRig::OnSurface(-1, 0));  // free
  EXPECT_FLOAT_EQ(rig.inkSlider->Value(), 1.0f);
  rig.MoveTo(DrawingRig::OnSurface(0, 0));  // one unit of four spent: 0.75 left
  // After k frames of the 18 that make 0.3 s (the first in the point's own frame).
  std::vector<float> values{rig.inkSlider->Value()};
  for (int k = 2; k <= 20; ++k) {
    rig.Hold(1);
    values.push_back(rig.inkSlider->Value());
  }
  const float left = (4.0f - rig.builder->inkUsed) / 4.0f;
  ASSERT_NEAR(left, 0.75f, 1e-4f);
  EXPECT_NEAR(values[8], 1.0f - 0.25f * 0.75f, 1e-4f) << "out-quad: 3/4 of the way at half time";
  EXPECT_GT(values[16], left + 1e-4f);
  EXPECT_FLOAT_EQ(values[17], left);
  EXPECT_FLOAT_EQ(values[19], left);
}

TEST(StrokeCaptureTest, DrawCameraSwitchesItsObject) {
  DrawingRig rig;
  rig.builder->EnableDrawCamera(false);
  EXPECT_FALSE(rig.camera->GetGameObject().ActiveSelf());
  rig.builder->EnableDrawCamera(true);
  EXPECT_TRUE(rig.camera->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace ink::test
