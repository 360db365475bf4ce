// The bot's strokes must look like a finger's: inside the drawing band, one step a frame, long
// enough to become a weapon, and large ones clearly larger than small ones.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "engine/core/random.hpp"
#include "src/bot/stroke_repertoire.hpp"

namespace ink::game {
namespace {

// The band of the game's own screen: the lower part of a 540 x 960 portrait screen.
const StrokeSizing kSizing{
    .band = {{30.0f, 580.0f}, {510.0f, 940.0f}}, .pixelsPerUnit = 60.0f, .inkUnits = 4.0f};

// The ink a stroke spends as the builder counts it: the first segment is free, and nothing is
// added once the budget is spent.
float InkSpent(const Stroke& stroke, const StrokeSizing& sizing) {
  float ink = 0.0f;
  for (size_t i = 2; i < stroke.positions.size(); ++i)
    ink += glm::distance(stroke.positions[i - 1], stroke.positions[i]) / sizing.pixelsPerUnit;
  return std::min(ink, sizing.inkUnits);
}

float Span(const Stroke& stroke) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2& p : stroke.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return glm::distance(lo, hi);
}

TEST(StrokeRepertoireTest, StrokesStayInTheBandAndMakeWeapons) {
  Random random(7);
  std::set<std::pair<int, bool>> kinds;
  float largestSmall = 0.0f, smallestLarge = 1e9f;
  for (int n = 0; n < 400; ++n) {
    const Stroke stroke = PlanStroke(random, kSizing);
    SCOPED_TRACE(std::string(StrokeShapeName(stroke.shape)) + (stroke.large ? " large" : " small"));
    kinds.insert({static_cast<int>(stroke.shape), stroke.large});
    ASSERT_GE(stroke.positions.size(), 3u);
    for (size_t i = 0; i < stroke.positions.size(); ++i) {
      EXPECT_TRUE(kSizing.band.Contains(stroke.positions[i]))
          << stroke.positions[i].x << ", " << stroke.positions[i].y;
      if (i > 0) {
        EXPECT_LE(glm::distance(stroke.positions[i - 1], stroke.positions[i]), 15.01f);
      }
    }
    // 15 % of the ink makes a weapon; the bot keeps well clear of the limit.
    EXPECT_GE(InkSpent(stroke, kSizing), 0.2f * kSizing.inkUnits);
    if (stroke.large) {
      smallestLarge = std::min(smallestLarge, Span(stroke));
    } else {
      largestSmall = std::max(largestSmall, Span(stroke));
    }
  }
  EXPECT_EQ(kinds.size(), 8u) << "every shape, small and large";
  EXPECT_GT(smallestLarge, 1.4f * largestSmall);
}

TEST(StrokeRepertoireTest, ALargeStrokeShrinksToANarrowBand) {
  const StrokeSizing narrow{.band = {{200.0f, 600.0f}, {340.0f, 700.0f}}};
  Random random(3);
  for (int n = 0; n < 100; ++n)
    for (const glm::vec2& p : PlanStroke(random, narrow).positions)
      ASSERT_TRUE(narrow.band.Contains(p)) << p.x << ", " << p.y;
}

TEST(StrokeRepertoireTest, TheSameSeedPlansTheSameStrokes) {
  Random a(11), b(11), c(12);
  const Stroke first = PlanStroke(a, kSizing);
  EXPECT_EQ(first.positions, PlanStroke(b, kSizing).positions);
  EXPECT_NE(first.positions, PlanStroke(c, kSizing).positions);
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
