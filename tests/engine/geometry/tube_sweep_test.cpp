/*
 * Sweeps tubes along sampled splines and checks the resulting mesh: ring positions and radii,
 * winding, closure by caps, twist, and the double-sided copy. The usual path is points to Spline,
 * Spline to samples, and samples with TubeSettings through SweepTube into a MeshData, which the
 * shape checks then inspect. SweepTube replaces what the mesh held before, so one mesh can serve
 * several sweeps.
 */
#include "engine/geometry/tube_sweep.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "mesh_checks.hpp"

namespace ink {
namespace {

SplinePoint At(const glm::vec3& position, float size = 1.0f) {
  SplinePoint p;
  p.position = position;
  p.size = size;
  return p;
}

std::vector<SplineSample> Sampled(const Spline& spline, int rate) {
  std::vector<SplineSample> samples;
  spline.Sample(rate, samples);
  return samples;
}

// A stroke-like curve that bends in three dimensions.
Spline CurvyStroke() {
  std::vector<SplinePoint> points;
  // Twelve steps of 0.6 radians make slightly more than one turn of radius 2. The climb of 0.4 per
  // step keeps the end clear of the start, and the size grows from 0.5 to 1.6.
  for (int i = 0; i < 12; ++i) {
    const float a = 0.6f * i;
    points.push_back(At({std::cos(a) * 2.0f, 0.4f * i, std::sin(a) * 2.0f}, 0.5f + 0.1f * i));
  }
  return Spline(points);
}

TEST(TubeSweep, StraightTubeHasRadiusScaledBySizeAndOneRingPerSample) {
  // Points evenly spaced on the x axis so that sample k sits exactly at x = k / rate.
  const Spline spline({At({0, 0, 0}, 1.0f), At({1, 0, 0}, 2.0f), At({2, 0, 0}, 4.0f)},
                      SplineType::Linear);
  const int rate = 4;
  const std::vector<SplineSample> samples = Sampled(spline, rate);
  const TubeSettings settings{.sides = 8, .radius = 0.25f};
  MeshData mesh;
  SweepTube(samples, settings, mesh);

  // Two segments at rate 4 give 9 rings of 9 vertices, 81 in all, and 8 bands of 8 quads make 128
  // triangles. Caps are not asked for, so they add nothing.
  const size_t rings = 2 * rate + 1;
  const size_t ringSize = settings.sides + 1;
  ASSERT_EQ(mesh.vertices.size(), rings * ringSize);
  ASSERT_EQ(mesh.TriangleCount(), (rings - 1) * settings.sides * 2);
  for (size_t ring = 0; ring < rings; ++ring) {
    const float x = static_cast<float>(ring) / rate;
    // Size rises from 1 to 2 over the first segment and from 2 to 4 over the second. At x = 1.5 it
    // is 3, which makes the radius 0.75.
    const float size = x <= 1.0f ? 1.0f + x : 2.0f + 2.0f * (x - 1.0f);
    for (size_t k = 0; k < ringSize; ++k) {
      const glm::vec3 v = mesh.vertices[ring * ringSize + k];
      EXPECT_NEAR(v.x, x, 1e-5f) << "ring " << ring;
      EXPECT_NEAR(std::hypot(v.y, v.z), settings.radius * size, 1e-5f) << "ring " << ring;
      // The normals point straight out from the axis even though the tube widens; the slope of the
      // wall does not tilt them.
      EXPECT_NEAR(
          glm::dot(mesh.normals[ring * ringSize + k], glm::normalize(glm::vec3(0, v.y, v.z))), 1.0f,
          1e-5f);
    }
  }
  EXPECT_EQ(test::FirstMiswoundTriangle(mesh), -1);
}

TEST(TubeSweep, CapsMakeTheTubeWatertight) {
  struct Case {
    const char* name;
    Spline spline;
    int sides;
  };
  const std::vector<Case> cases = {
      {"straight", Spline({At({0, 0, 0}), At({0, 0, 3})}), 3},
      {"curvy", CurvyStroke(), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData open, closed;
    const std::vector<SplineSample> samples = Sampled(c.spline, 5);
    SweepTube(samples, {.sides = c.sides, .radius = 0.3f, .caps = false}, open);
    SweepTube(samples, {.sides = c.sides, .radius = 0.3f, .caps = true}, closed);
    // Shows that the check does notice holes, so the empty answer for the capped tube means
    // something.
    EXPECT_NE(test::WatertightProblem(open), "") << "an open tube has two rims";
    EXPECT_EQ(test::WatertightProblem(closed), "");
    EXPECT_EQ(test::FirstMiswoundTriangle(closed), -1);
    EXPECT_GT(MeshVolume(closed), 0.0) << "outward winding encloses a positive volume";
  }
}

TEST(TubeSweep, FramesDoNotTwistAlongAPlanarCurve) {
  // An S-curve in the xy plane: a Frenet frame flips at the inflection, a rotation-minimising
  // frame keeps its normal on the plane's normal the whole way.
  std::vector<SplinePoint> points = {At({0, 0, 0}), At({2, 2, 0}), At({4, 0, 0}), At({6, -2, 0}),
                                     At({8, 0, 0})};
  // This normal is perpendicular to the curve's plane, so it is at right angles to the tangent all
  // along and can be carried without turning.
  for (SplinePoint& p : points) p.normal = {0, 0, 1};
  MeshData mesh;
  SweepTube(Sampled(Spline(points), 10), {.sides = 6, .radius = 1.0f}, mesh);
  const size_t ringSize = 7;
  for (size_t ring = 0; ring * ringSize < mesh.vertices.size(); ++ring) {
    // The first vertex of a ring lies along the frame's normal, so a twist would show as a z below
    // 1.
    EXPECT_NEAR(mesh.normals[ring * ringSize].z, 1.0f, 1e-4f) << "ring " << ring;
  }
}

TEST(TubeSweep, DoubleSidedAddsAnInwardFacingCopy) {
  const std::vector<SplineSample> samples = Sampled(CurvyStroke(), 3);
  MeshData single, both;
  SweepTube(samples, {.sides = 5, .radius = 0.2f}, single);
  SweepTube(samples, {.sides = 5, .radius = 0.2f, .doubleSided = true}, both);
  ASSERT_EQ(both.vertices.size(), 2 * single.vertices.size());
  ASSERT_EQ(both.indices.size(), 2 * single.indices.size());
  EXPECT_EQ(test::FirstMiswoundTriangle(both), -1)
      << "the copy's winding follows its flipped normals";
  const size_t half = single.vertices.size();
  // A ring has six vertices here, so a step of 7 lands one place further round on each ring and
  // tries all sides without visiting every vertex.
  for (size_t i = 0; i < half; i += 7) {
    EXPECT_EQ(both.normals[half + i], -single.normals[i]);
  }
}

TEST(TubeSweep, RebuildingReusesTheMeshAndTooFewSamplesGiveNothing) {
  MeshData mesh;
  SweepTube(Sampled(CurvyStroke(), 4), {.caps = true}, mesh);
  ASSERT_FALSE(mesh.vertices.empty());
  // A single point gives one sample and so no band to build. The mesh still holds the first tube
  // at this call, and keeping it would leave old geometry in place.
  SweepTube(Sampled(Spline({At({1, 1, 1})}), 4), {}, mesh);
  EXPECT_TRUE(mesh.vertices.empty());
  EXPECT_TRUE(mesh.indices.empty());
}

}  // namespace
}  // namespace ink
