// The bot's strokes must look like a finger's: inside the drawing band, at a finger's pace, long
// enough to become a weapon unless the finger slipped, and large ones clearly larger than small
// ones.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>
#include <set>

#include "engine/core/random.hpp"
#include "src/bot/stroke_repertoire.hpp"

namespace ink::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The band of the game's own screen: the lower part of a 540 x 960 portrait screen.
const StrokeSizing kSizing{
    .band = {{30.0f, 580.0f}, {510.0f, 940.0f}}, .pixelsPerUnit = 60.0f, .inkUnits = 4.0f};

float Span(const Stroke& stroke) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2& p : stroke.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return glm::distance(lo, hi);
}

// Touch to lift, in seconds: one position a frame.
float Seconds(const Stroke& stroke) {
  return static_cast<float>(stroke.positions.size() - 1) * kFrame;
}

TEST(StrokeRepertoireTest, StrokesStayInTheBandAtAFingersPaceAndMostMakeWeapons) {
  Random random(7);
  const HumanHabits habits;
  std::set<std::pair<int, bool>> kinds;
  std::map<StrokeSlip, int> slips;
  float largestSmall = 0.0f, smallestLarge = 1e9f, quickest = 1e9f, slowest = 0.0f;
  constexpr int kStrokes = 1000;
  for (int n = 0; n < kStrokes; ++n) {
    const Stroke stroke = PlanStroke(random, kSizing, habits, kFrame);
    SCOPED_TRACE(std::string(StrokeShapeName(stroke.shape)) + (stroke.large ? " large" : " small"));
    kinds.insert({static_cast<int>(stroke.shape), stroke.large});
    ++slips[stroke.slip];
    ASSERT_GE(stroke.positions.size(), 2u);
    for (const glm::vec2& p : stroke.positions)
      EXPECT_TRUE(kSizing.band.Contains(p)) << p.x << ", " << p.y;
    const float ink = StrokeInk(stroke.positions, kSizing);
    if (stroke.slip == StrokeSlip::LiftedEarly) {
      // The game drops a stroke under 15 % of the ink.
      EXPECT_LT(ink, 0.15f * kSizing.inkUnits);
      continue;
    }
    // Shrunk by a slip or not, most strokes clear the 15 % with room to spare.
    if (stroke.slip == StrokeSlip::None) {
      EXPECT_GE(ink, 0.2f * kSizing.inkUnits);
    }
    quickest = std::min(quickest, Seconds(stroke));
    slowest = std::max(slowest, Seconds(stroke));
    if (stroke.slip != StrokeSlip::None) continue;
    if (stroke.large) {
      smallestLarge = std::min(smallestLarge, Span(stroke));
    } else {
      largestSmall = std::max(largestSmall, Span(stroke));
    }
  }
  EXPECT_EQ(kinds.size(), 8u) << "every shape, small and large";
  EXPECT_GT(smallestLarge, largestSmall) << "a large stroke no larger than a small one";
  EXPECT_GE(quickest, habits.strokeShortest - 2 * kFrame);
  EXPECT_LE(slowest, habits.strokeLongest + 2 * kFrame);
  EXPECT_GT(slowest - quickest, 0.5f) << "every stroke at the same pace";
  // Slips happen now and then, not always and not never.
  for (const StrokeSlip slip : {StrokeSlip::LiftedEarly, StrokeSlip::DrawnSmall}) {
    EXPECT_GT(slips[slip], kStrokes / 50);
    EXPECT_LT(slips[slip], kStrokes / 4);
  }
}

TEST(StrokeRepertoireTest, AHandThatNeverSlipsAlwaysMakesWeapons) {
  Random random(9);
  HumanHabits steady;
  steady.liftedEarlyChance = 0.0f;
  steady.drawnSmallChance = 0.0f;
  for (int n = 0; n < 200; ++n) {
    const Stroke stroke = PlanStroke(random, kSizing, steady, kFrame);
    ASSERT_EQ(stroke.slip, StrokeSlip::None);
    EXPECT_GE(StrokeInk(stroke.positions, kSizing), 0.2f * kSizing.inkUnits);
  }
}

TEST(StrokeRepertoireTest, ALargeStrokeShrinksToANarrowBand) {
  const StrokeSizing narrow{.band = {{200.0f, 600.0f}, {340.0f, 700.0f}}};
  Random random(3);
  for (int n = 0; n < 100; ++n)
    for (const glm::vec2& p : PlanStroke(random, narrow, HumanHabits{}, kFrame).positions)
      ASSERT_TRUE(narrow.band.Contains(p)) << p.x << ", " << p.y;
}

TEST(StrokeRepertoireTest, TheSameSeedPlansTheSameStrokes) {
  Random a(11), b(11), c(12);
  const HumanHabits habits;
  const Stroke first = PlanStroke(a, kSizing, habits, kFrame);
  EXPECT_EQ(first.positions, PlanStroke(b, kSizing, habits, kFrame).positions);
  EXPECT_NE(first.positions, PlanStroke(c, kSizing, habits, kFrame).positions);
}

TEST(StrokeRepertoireTest, WalkingAPolylineTakesEvenSteps) {
  struct Case {
    std::vector<glm::vec2> corners;
    float speed;
    size_t count;  // positions, the first corner and the last included
  };
  const Case cases[] = {
      {{{0, 0}, {100, 0}}, 10.0f, 11},
      {{{0, 0}, {95, 0}}, 10.0f, 11},           // the last corner closes the walk
      {{{0, 0}, {30, 0}, {30, 30}}, 10.0f, 7},  // a step turns round a corner
      {{{0, 0}, {0, 0}, {0, 25}}, 10.0f, 4},    // a repeated corner adds nothing
  };
  for (const Case& c : cases) {
    const std::vector<glm::vec2> walk = WalkPolyline(c.corners, c.speed);
    ASSERT_EQ(walk.size(), c.count);
    EXPECT_EQ(walk.front(), c.corners.front());
    EXPECT_EQ(walk.back(), c.corners.back());
    for (size_t i = 1; i < walk.size(); ++i)
      EXPECT_LE(glm::distance(walk[i - 1], walk[i]), c.speed + 1e-3f);
  }
}

}  // namespace
}  // namespace ink::game
