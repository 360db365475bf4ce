/*
 * Cuts point clouds into convex pieces and checks the pieces against the convex hull of the same
 * points: closed, wound outwards and with volumes that add up. Most inputs are tubes swept along
 * splines, some fixed and some drawn from a seeded generator, so a failing case can be run again.
 * Piece meshes are stored around their own centroid, so a check on position first adds the
 * centroid back. Later tests turn to the hull itself: which points it keeps, how much volume a
 * reduced one loses, and when a hull remembered for a mesh gives way to a new one.
 */
#include "engine/geometry/convex_fracture.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/geometry/mesh_hull_cache.hpp"
#include "engine/geometry/tube_sweep.hpp"
#include "engine/render/mesh.hpp"
#include "mesh_checks.hpp"

namespace ink {
namespace {

// A bent, capped blade: a hull with many faces, like the weapon the game shatters.
MeshData Blade() {
  std::vector<SplinePoint> points;
  for (int i = 0; i < 8; ++i) {
    SplinePoint p;
    // The quadratic z bends the blade and spreads the points out: the last one, i = 7, lies at x =
    // 2.1, z = 4.9, with size 2.4.
    p.position = {0.3f * i, 0.5f * std::sin(0.7f * i), 0.1f * i * i};
    p.size = 1.0f + 0.2f * i;
    points.push_back(p);
  }
  std::vector<SplineSample> samples;
  Spline(points).Sample(4, samples);
  MeshData mesh;
  SweepTube(samples, {.sides = 10, .radius = 0.15f, .caps = true}, mesh);
  return mesh;
}

double HullVolume(const std::vector<glm::vec3>& points) {
  return MeshVolume(HullToMesh(ComputeConvexHull(points)));
}

// GoogleTest builds a new fixture for each test, so a test may change the settings without
// affecting the others.
class Fracture : public testing::Test {
 protected:
  void ExpectPiecesFillTheHull(const std::vector<FracturePiece>& pieces) const;

  MeshData blade = Blade();
  FractureSettings settings{.pieceCount = 10};
};

// Closed, convex, outward-facing pieces whose volumes add up to the hull's.
void Fracture::ExpectPiecesFillTheHull(const std::vector<FracturePiece>& pieces) const {
  // The 10 repeats the fixture's pieceCount, so change both together. A failed ASSERT leaves only
  // this helper; the calling test goes on with its next seed.
  ASSERT_EQ(pieces.size(), 10u);
  const ConvexHull hull = ComputeConvexHull(blade.vertices);
  const double hullVolume = MeshVolume(HullToMesh(hull));
  // The tolerances below are fractions of this volume, so they mean something only when it is
  // positive.
  ASSERT_GT(hullVolume, 0.0);
  double sum = 0.0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE("piece " + std::to_string(i));
    const FracturePiece& piece = pieces[i];
    const double volume = MeshVolume(piece.mesh);
    sum += volume;
    EXPECT_GT(volume, 0.0) << "outward faces enclose a positive volume";
    // The slack is measured against the whole hull, so a sliver is allowed the same absolute error
    // as a large piece.
    EXPECT_NEAR(piece.volume, volume, 1e-4 * hullVolume);
    EXPECT_EQ(test::WatertightProblem(piece.mesh), "");
    EXPECT_EQ(test::FirstMiswoundTriangle(piece.mesh), -1);
    EXPECT_LT(test::ConvexityViolation(piece.mesh), 1e-5f);
    EXPECT_LT(glm::length(MeshCentroid(piece.mesh)), 1e-4f) << "vertices around the centroid";
    // Starting at zero ignores points behind a plane. With plane (1, 0, 0, 2), a point at x = 1.5
    // gives -0.5 and changes nothing, while x = 2.1 gives 0.1 and is kept as the overshoot.
    float outside = 0.0f;
    for (const glm::vec3& v : piece.mesh.vertices) {
      for (const glm::vec4& plane : hull.planes) {
        outside = std::max(outside, glm::dot(glm::vec3(plane), v + piece.centroid) - plane.w);
      }
    }
    EXPECT_LT(outside, 1e-4f) << "placed at its centroid, the piece lies within the hull";
    ASSERT_EQ(piece.mesh.colors.size(), piece.mesh.vertices.size());
    ASSERT_EQ(piece.mesh.uvs.size(), piece.mesh.vertices.size());
  }
  // A gap between pieces would make the sum too small, an overlap too large.
  EXPECT_NEAR(sum, hullVolume, 1e-4 * hullVolume);
}

TEST_F(Fracture, TenClosedConvexPiecesThatFillTheHull) {
  for (uint32_t seed : {7u, 8u, 9u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectPiecesFillTheHull(FractureConvex(blade.vertices, settings, test::SeededRandom(seed)));
  }
}

TEST_F(Fracture, SameSeedSameCutOtherSeedOtherCut) {
  // Each call gets its own generator. Sharing one would carry its sequence on into the second cut,
  // which would then see different numbers.
  const auto first = FractureConvex(blade.vertices, settings, test::SeededRandom(42));
  const auto again = FractureConvex(blade.vertices, settings, test::SeededRandom(42));
  const auto other = FractureConvex(blade.vertices, settings, test::SeededRandom(43));
  ASSERT_EQ(first.size(), again.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // Compared without tolerance: the same seed must repeat every float and the order of the
    // vertices.
    EXPECT_EQ(first[i].mesh.vertices, again[i].mesh.vertices) << "piece " << i;
    EXPECT_EQ(first[i].mesh.indices, again[i].mesh.indices) << "piece " << i;
  }
  ASSERT_FALSE(other.empty());
  EXPECT_NE(first[0].centroid, other[0].centroid);
}

TEST_F(Fracture, RelaxingEvensOutThePieceSizes) {
  // Ratio of the largest volume to the smallest: 1 means equal pieces, and volumes 1, 2 and 4 give
  // 4. The list must not be empty, as its first piece is read at once.
  auto spread = [](const std::vector<FracturePiece>& pieces) {
    float lo = pieces[0].volume, hi = pieces[0].volume;
    for (const FracturePiece& p : pieces) lo = std::min(lo, p.volume), hi = std::max(hi, p.volume);
    return hi / lo;
  };
  const auto raw = FractureConvex(blade.vertices, settings, test::SeededRandom(3));
  // A copy with the same seed, so the relaxing steps are the only difference between the two cuts.
  FractureSettings relaxed = settings;
  relaxed.relaxIterations = 4;
  const auto even = FractureConvex(blade.vertices, relaxed, test::SeededRandom(3));
  ASSERT_EQ(raw.size(), even.size());
  EXPECT_LT(spread(even), spread(raw));
}

TEST_F(Fracture, SeedRadiusKeepsTheCutsNearTheGivenCentre) {
  settings.seedCentre = blade.vertices.front();
  settings.seedRadius = 0.3f;
  const auto pieces = FractureConvex(blade.vertices, settings, test::SeededRandom(5));
  ASSERT_EQ(pieces.size(), 10u);
  // All seeds sit near one end, so one piece keeps most of the far side of the blade.
  float largest = 0.0f, total = 0.0f;
  for (const FracturePiece& p : pieces) largest = std::max(largest, p.volume), total += p.volume;
  // Ten equal pieces would hold a tenth each, so more than half in one shows that the cuts are
  // crowded together.
  EXPECT_GT(largest, 0.5f * total);
}

// Strokes of every size and shape the player might draw, flat ones included: all of them must
// break into exactly the pieces asked for, closed and filling the hull.
TEST(FractureStrokes, EveryKindOfStrokeBreaksIntoClosedPiecesThatFillTheHull) {
  // One generator feeds all the strokes, so adding or removing a draw changes every stroke after
  // it.
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int stroke = 0; stroke < 48; ++stroke) {
    SCOPED_TRACE("stroke " + std::to_string(stroke));
    // The random exponent spreads the sizes evenly over the powers of ten; a plain uniform scale
    // would hardly ever give a tiny stroke.
    const float scale = std::pow(10.0f, 2.0f * unit(rng));  // 1 cm to 100 m steps
    const bool flat = stroke % 3 == 0;
    std::vector<SplinePoint> points;
    glm::vec3 at(0.0f);
    // Between 2 and 41 points, with the count drawn once before the loop starts.
    for (int i = 0, n = 2 + static_cast<int>(rng() % 40); i < n; ++i) {
      at += glm::vec3(unit(rng), unit(rng), flat ? 0.0f : unit(rng)) * scale;
      SplinePoint p;
      p.position = at;
      p.size = 1.0f + unit(rng) * 0.5f;
      points.push_back(p);
    }
    std::vector<SplineSample> samples;
    Spline(points).Sample(1 + static_cast<int>(rng() % 6), samples);
    MeshData mesh;
    SweepTube(samples,
              {.sides = 3 + static_cast<int>(rng() % 12), .radius = 0.05f * scale, .caps = true},
              mesh);
    // Runs from 2 to 21 and wraps: stroke 19 asks for 21 pieces, stroke 20 for 2 again.
    const int count = 2 + stroke % 20;
    const auto pieces =
        FractureConvex(mesh.vertices, {.pieceCount = count}, test::SeededRandom(stroke));
    ASSERT_EQ(pieces.size(), static_cast<size_t>(count));
    const double hullVolume = HullVolume(mesh.vertices);
    double sum = 0.0;
    for (const FracturePiece& piece : pieces) {
      sum += MeshVolume(piece.mesh);
      EXPECT_EQ(test::WatertightProblem(piece.mesh), "");
      EXPECT_EQ(test::FirstMiswoundTriangle(piece.mesh), -1);
    }
    EXPECT_NEAR(sum, hullVolume, 1e-4 * hullVolume);
  }
}

TEST(FractureSmallInput, AlwaysLeavesAtLeastOneSolidPiece) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
  };
  const float s = 1e-4f;  // a speck: a tenth of a millimetre
  const std::vector<Case> cases = {
      {"tiny tetrahedron", {{0, 0, 0}, {s, 0, 0}, {0, s, 0}, {0, 0, s}}},
      {"flat quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
      {"segment", {{0, 0, 0}, {0, 2, 0}}},
      {"single point", {{3, 4, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pieces = FractureConvex(c.points, {.pieceCount = 10}, test::SeededRandom(1));
    ASSERT_GE(pieces.size(), 1u);
    for (const FracturePiece& p : pieces) {
      // The quad, the segment and the point enclose no volume themselves, so the cut has to give
      // them some thickness to pass.
      EXPECT_GT(MeshVolume(p.mesh), 0.0);
      EXPECT_EQ(test::WatertightProblem(p.mesh), "");
    }
  }
  // No points at all is the exception: the result is empty, not a made-up piece.
  EXPECT_TRUE(FractureConvex({}, {}, test::SeededRandom(1)).empty());
}

TEST(ConvexHullPoints, KeepsOnlyTheCornersOfAFilledBox) {
  std::vector<glm::vec3> cloud;
  // The steps 0.5, 0.25 and 1 are exact in binary, so points on a face are exactly coplanar and
  // rounding can't turn one into an extra corner.
  for (int x = 0; x <= 4; ++x)
    for (int y = 0; y <= 4; ++y)
      for (int z = 0; z <= 4; ++z) cloud.emplace_back(x * 0.5f, y * 0.25f, z * 1.0f);
  // 125 points: computed exactly, and the box has exactly eight corners.
  EXPECT_EQ(ReduceToHullPoints(cloud).size(), 8u);
  EXPECT_NEAR(HullVolume(cloud), 2.0 * 1.0 * 4.0, 1e-5);
}

TEST(ConvexHullPoints, BigCloudsKeepAFewOfTheirOwnPointsAndNearlyAllTheVolume) {
  const MeshData blade = Blade();
  // Makes sure the blade is over the limit for exact hulls; a smaller cloud would not put the
  // reduction to the test.
  ASSERT_GT(blade.vertices.size(), HullOptions{}.exactLimit);
  const std::vector<glm::vec3> reduced = ReduceToHullPoints(blade.vertices);
  EXPECT_LE(reduced.size(), static_cast<size_t>(HullOptions{}.supportDirections));
  for (const glm::vec3& p : reduced) {
    // Exact comparison: the reduction must pick input points, not move or merge them.
    EXPECT_NE(std::find(blade.vertices.begin(), blade.vertices.end(), p), blade.vertices.end());
  }
  // The hull of extreme points in a few hundred directions sits just inside the exact one; a
  // thin tube is the worst case for it, and still loses only a few percent.
  const double exact =
      MeshVolume(HullToMesh(ComputeConvexHull(blade.vertices, {.exactLimit = 1 << 20})));
  const double approximate = MeshVolume(HullToMesh(ComputeConvexHull(reduced)));
  // A hull of some of the points can't be larger than the hull of them all; the tiny margin is for
  // rounding.
  EXPECT_LE(approximate, exact * (1 + 1e-6));
  EXPECT_GT(approximate, 0.94 * exact);
}

std::vector<glm::vec3> CubeCorners(float half) {
  std::vector<glm::vec3> corners;
  for (float x : {-half, half})
    for (float y : {-half, half})
      for (float z : {-half, half}) corners.emplace_back(x, y, z);
  return corners;
}

// The largest coordinate of any piece vertex: how far the cut reached.
float Reach(const std::vector<FracturePiece>& pieces) {
  // For a cube about the origin this is half its side, so the result tells which cube was cut.
  float reach = 0.0f;
  for (const FracturePiece& piece : pieces)
    for (const glm::vec3& v : piece.mesh.vertices) {
      const glm::vec3 p = v + piece.centroid;
      reach = std::max({reach, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    }
  return reach;
}

// A hull handed over for a mesh is the one its cut uses, until the mesh changes.
TEST(MeshHullCache, CutsTheRememberedHullUntilTheMeshChanges) {
  Mesh mesh;
  mesh.SetVertices(CubeCorners(1.0f));
  const FractureSettings settings{.pieceCount = 4};
  auto cut = [&] {
    // Restarted for each cut, so only a change of hull can change the result.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    const auto hull = PreparedMeshHull(mesh);
    EXPECT_NE(hull, nullptr);
    // A missing hull gives 0, which fails the caller's check instead of dereferencing null.
    return hull ? Reach(FracturePrepared(*hull, settings, [&] { return uniform(random); })) : 0.0f;
  };
  EXPECT_NEAR(cut(), 1.0f, 1e-4f);

  // Deliberately half the mesh's size: a reach of 0.5 can come only from the remembered hull, 1
  // would mean the mesh's own.
  RememberMeshHull(mesh, ComputeConvexHull(CubeCorners(0.5f)));
  EXPECT_NEAR(cut(), 0.5f, 1e-4f);
  RememberMeshHull(mesh, ConvexHull{});  // not solid: ignored
  EXPECT_NEAR(cut(), 0.5f, 1e-4f);

  // New vertices must displace the remembered hull, so the reach becomes 2 and not 0.5.
  mesh.SetVertices(CubeCorners(2.0f));
  EXPECT_NEAR(cut(), 2.0f, 1e-4f);
}

}  // namespace
}  // namespace ink
