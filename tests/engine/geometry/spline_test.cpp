/*
 * Checks that a spline passes through its control points, is smooth or cornered at them as their
 * type asks, and blends size and colour in between. Most tests build a five-point zig-zag and
 * query it by percent, where each segment takes an equal share of 0 to 1 however long it is.
 * Evaluate answers for one percent, while Sample fills a list with a fixed number of samples per
 * segment plus the end. The remaining tests cover lists too short to form a curve and moving
 * finished samples into world space.
 */
#include "engine/geometry/spline.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace ink {
namespace {

// A zig-zag with uneven spacing: smoothing faults show up as missed points or kinks.
std::vector<SplinePoint> ZigZag(SplinePointType type = SplinePointType::SmoothMirrored) {
  const std::vector<glm::vec3> positions = {{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 1, 2}, {7, 0, 2}};
  std::vector<SplinePoint> points;
  for (size_t i = 0; i < positions.size(); ++i) {
    SplinePoint p;
    p.type = type;
    p.position = positions[i];
    // Handles for the Bezier case: an arbitrary slanted offset, mirrored or not.
    p.tangentIn = positions[i] - glm::vec3(0.4f, 0.1f * i, 0.2f);
    // Handles are stored as positions, not as offsets from the point. At point 2 the curve arrives
    // along (0.4, 0.2, 0.2) and leaves along (0.3, -0.2, 0.2), so a Free point there has a clear
    // corner.
    p.tangentOut = positions[i] + glm::vec3(0.3f, -0.2f, 0.1f * i);
    // Size and red differ from point to point, so blending the wrong neighbours gives a wrong
    // number.
    p.size = 1.0f + i;
    p.color = Color(0.1f * i, 1.0f, 0.0f, 1.0f);
    points.push_back(p);
  }
  return points;
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                const std::string& what) {
  EXPECT_LT(glm::distance(actual, expected), tolerance)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x
      << ", " << expected.y << ", " << expected.z << ")";
}

struct SplineCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  SplineType type;
  SplinePointType pointType;
  bool closed;
};

class SplineThroughPoints : public testing::TestWithParam<SplineCase> {};

TEST_P(SplineThroughPoints, EvaluationAndSamplingHitEveryControlPoint) {
  const SplineCase& c = GetParam();
  Spline spline(ZigZag(c.pointType), c.type);
  spline.SetClosed(c.closed);
  const int segments = spline.SegmentCount();
  const auto& points = spline.Points();
  // Five points have four segments between them; closing the spline adds a fifth from the last
  // point back to the first.
  ASSERT_EQ(segments, c.closed ? 5 : 4);

  for (int i = 0; i < segments; ++i) {
    // Segment i starts at percent i / segments: in the open case point 1 is at 0.25, in the closed
    // case at 0.2.
    const SplineSample s = spline.Evaluate(static_cast<double>(i) / segments);
    ExpectNear(s.position, points[i].position, 1e-5f, "evaluate at point " + std::to_string(i));
    EXPECT_FLOAT_EQ(s.size, points[i].size);
  }
  // The loop covers segment starts, which leaves out the end of the curve. That is point 4 when
  // open and point 0 again when closed.
  ExpectNear(spline.Evaluate(1.0).position, points[c.closed ? 0 : 4].position, 1e-5f, "end");

  const int rate = 7;
  std::vector<SplineSample> samples;
  spline.Sample(rate, samples);
  // Neighbouring segments share a sample, so the count is 4 * 7 + 1 = 29 when open and 36 when
  // closed, and point i is sample i * 7.
  ASSERT_EQ(samples.size(), static_cast<size_t>(segments * rate + 1));
  for (int i = 0; i < segments; ++i) {
    ExpectNear(samples[i * rate].position, points[i].position, 1e-5f,
               "sample at point " + std::to_string(i));
  }
  EXPECT_DOUBLE_EQ(samples.front().percent, 0.0);
  EXPECT_DOUBLE_EQ(samples.back().percent, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Types, SplineThroughPoints,
    testing::Values(
        SplineCase{"CatmullRom", SplineType::CatmullRom, SplinePointType::SmoothMirrored, false},
        SplineCase{"CatmullRomClosed", SplineType::CatmullRom, SplinePointType::SmoothMirrored,
                   true},
        SplineCase{"BezierMirrored", SplineType::Bezier, SplinePointType::SmoothMirrored, false},
        SplineCase{"BezierFree", SplineType::Bezier, SplinePointType::Free, false},
        SplineCase{"Linear", SplineType::Linear, SplinePointType::SmoothMirrored, false}),
    [](const testing::TestParamInfo<SplineCase>& testCase) { return testCase.param.name; });

// The tangent direction just before and just after an interior control point.
std::pair<glm::vec3, glm::vec3> TangentsAround(const Spline& spline, int point) {
  // The point must be interior: at either end one of the two steps would leave the range 0 to 1. A
  // step of 1e-6 is small enough that the curve's own bending does not show, yet lands in a
  // different segment on each side.
  const double at = static_cast<double>(point) / spline.SegmentCount();
  return {spline.Evaluate(at - 1e-6).tangent, spline.Evaluate(at + 1e-6).tangent};
}

TEST(Spline, SmoothPointsHaveMatchingTangentsOnBothSidesAndLinearPointsMakeCorners) {
  struct Case {
    SplineType type;
    SplinePointType pointType;
    bool smooth;
  };
  for (const Case& c : {Case{SplineType::CatmullRom, SplinePointType::SmoothMirrored, true},
                        Case{SplineType::Bezier, SplinePointType::SmoothMirrored, true},
                        Case{SplineType::Bezier, SplinePointType::Free, false},
                        Case{SplineType::CatmullRom, SplinePointType::Linear, false}}) {
    const Spline spline(ZigZag(c.pointType), c.type);
    // Points 1 to 3 are the ones with a segment on both sides in an open five-point spline.
    for (int i = 1; i < 4; ++i) {
      const auto [before, after] = TangentsAround(spline, i);
      // Tangents have unit length, so this is the cosine of the turn: above 0.9999 means less than
      // about 0.8 degrees, below 0.999 more than about 2.5.
      const float alignment = glm::dot(before, after);
      if (c.smooth) {
        EXPECT_GT(alignment, 0.9999f) << "point " << i << " type " << static_cast<int>(c.type);
      } else {
        EXPECT_LT(alignment, 0.999f) << "point " << i << " type " << static_cast<int>(c.type);
      }
    }
  }
}

TEST(Spline, MirroredPointIgnoresItsOutHandle) {
  std::vector<SplinePoint> a = ZigZag(), b = ZigZag();
  b[2].tangentOut += glm::vec3(5.0f, 5.0f, 5.0f);
  const Spline first(a, SplineType::Bezier), second(b, SplineType::Bezier);
  // Percent 0.6 of four segments is 2.4, inside the segment that leaves point 2, which is where
  // the changed handle would show.
  ExpectNear(first.Evaluate(0.6).position, second.Evaluate(0.6).position, 1e-6f, "segment 2");
}

TEST(Spline, AttributesBlendBetweenNeighbouringPoints) {
  const Spline spline(ZigZag());
  const SplineSample mid = spline.Evaluate(1.5 / 4.0);  // halfway through segment 1
  // Points 1 and 2 have sizes 2 and 3 and reds 0.1 and 0.2, so halfway gives 2.5 and 0.15.
  EXPECT_NEAR(mid.size, 2.5f, 1e-5f);
  EXPECT_NEAR(mid.color.r, 0.15f, 1e-5f);
  EXPECT_NEAR(glm::length(mid.tangent), 1.0f, 1e-5f);
}

TEST(Spline, DegeneratePointListsStillSample) {
  std::vector<SplineSample> samples;
  Spline().Sample(4, samples);
  EXPECT_TRUE(samples.empty());

  SplinePoint only;
  only.position = {1, 2, 3};
  Spline({only}).Sample(4, samples);
  // One point has no segment to divide, so it gives a single sample whatever the rate.
  ASSERT_EQ(samples.size(), 1u);
  ExpectNear(samples[0].position, only.position, 1e-6f, "single point");

  // Two coincident points: finite tangents, no NaN for the sweep to choke on.
  Spline({only, only}).Sample(4, samples);
  ASSERT_EQ(samples.size(), 5u);
  // Normalizing the zero distance between the points would give NaN, and EXPECT_NEAR fails on NaN,
  // so this also checks that the tangents are finite.
  for (const SplineSample& s : samples) EXPECT_NEAR(glm::length(s.tangent), 1.0f, 1e-5f);
}

TEST(Spline, TransformSamplesMovesIntoWorldSpace) {
  const Spline spline(ZigZag());
  std::vector<SplineSample> samples;
  spline.Sample(3, samples);
  // The rotation applies first and the shift second: (1, 2, 0) turns to (0, 2, -1) and then moves
  // to (10, 2, -1).
  const glm::mat4 localToWorld =
      glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)) *
      glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
  // TransformSamples works in place, so the originals are kept aside for the comparison.
  std::vector<SplineSample> world = samples;
  TransformSamples(world, localToWorld);
  for (size_t i = 0; i < samples.size(); ++i) {
    ExpectNear(world[i].position, glm::vec3(localToWorld * glm::vec4(samples[i].position, 1)),
               1e-4f, "position");
    // A tangent is a direction: the 3x3 part turns it without adding the shift.
    ExpectNear(world[i].tangent, glm::mat3(localToWorld) * samples[i].tangent, 1e-5f, "tangent");
  }
}

}  // namespace
}  // namespace ink
