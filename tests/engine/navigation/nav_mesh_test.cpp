// Building the navigation mesh of a layout, and finding the nearest navigable point on it.

#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/log.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "navigation_test_scene.hpp"

namespace ink::test {
namespace {

struct SampleCase {
  const char* what;
  glm::vec3 position;
  float maxDistance;
  bool found;
  glm::vec3 expected;  // where the nearest point lies, when found (within 0.25 m)
};

void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << c.what;
}

class SamplePositionTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SamplePositionTest, FindsTheNearestNavigablePointWithinRange) {
  NavigationScene yard;
  // A flat no-go patch flush with the floor, and a pillar turned 45 degrees.
  const Box patch{{-6.0f, 0.02f, 6.0f}, {3.0f, 0.04f, 3.0f}, false};
  const Box pillar{{6.0f, 1.0f, 6.0f}, {2.0f, 2.0f, 2.0f}, false, 45.0f};
  ASSERT_TRUE(yard.BuildLayout("Yard", {kPlatform, kWall, patch, pillar}));
  const SampleCase& c = GetParam();

  NavMeshHit hit;
  const bool found = NavMesh::SamplePosition(yard.GetScene(), c.position, c.maxDistance, hit);
  ASSERT_EQ(found, c.found) << c.what;
  EXPECT_EQ(hit.hit, c.found);
  if (!c.found) return;
  EXPECT_LT(glm::distance(hit.position, c.expected), 0.25f)
      << c.what << ": " << hit.position.x << ", " << hit.position.y << ", " << hit.position.z;
  EXPECT_NEAR(hit.distance, glm::distance(c.position, hit.position), 1e-4f);
  EXPECT_LE(hit.distance, c.maxDistance);
}

// The walkable area ends agentRadius (0.5 m) from walls, rounded out to whole 0.2 m voxels
// (0.6 m), and a voxel farther from drop-offs (0.8 m); the mesh lies on the floor (y = 0).
INSTANTIATE_TEST_SUITE_P(
    Points, SamplePositionTest,
    ::testing::Values(
        SampleCase{"on the floor", {3.0f, 0.0f, -5.0f}, 0.5f, true, {3.0f, 0.0f, -5.0f}},
        SampleCase{"above the floor", {3.0f, 1.0f, -5.0f}, 1.5f, true, {3.0f, 0.0f, -5.0f}},
        SampleCase{"beside the platform", {11.0f, 0.0f, -5.0f}, 2.5f, true, {9.25f, 0.0f, -5.0f}},
        SampleCase{"beside the platform, out of range", {11.0f, 0.0f, -5.0f}, 1.0f, false, {}},
        // Inside the search box but farther than the distance: the box is not the range.
        SampleCase{"off a corner, out of range", {11.2f, 0.0f, -11.2f}, 2.2f, false, {}},
        SampleCase{"inside the wall", {3.0f, 0.5f, 0.0f}, 2.0f, true, {3.0f, 0.0f, -1.55f}},
        SampleCase{"inside the wall, out of range", {3.0f, 0.5f, 0.0f}, 1.0f, false, {}},
        SampleCase{"on the no-go patch", {-6.0f, 0.0f, 6.0f}, 1.0f, false, {}},
        SampleCase{"inside the turned pillar", {6.0f, 0.0f, 6.0f}, 1.2f, false, {}},
        SampleCase{"negative distance", {3.0f, 0.0f, -5.0f}, -1.0f, false, {}}));

TEST(NavMeshBuildTest, NextLayoutReplacesTheMesh) {
  NavigationScene scene;
  ASSERT_TRUE(scene.BuildLayout("First", {kPlatform}));
  NavMeshAgent* agent = scene.SpawnAgent({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(agent->IsOnNavMesh());

  const Box farPlatform{{100.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, true};
  ASSERT_TRUE(scene.BuildLayout("Second", {farPlatform}));
  NavMeshHit hit;
  EXPECT_FALSE(scene.Navigation().SamplePosition({0.0f, 0.0f, 0.0f}, 1.0f, hit));
  EXPECT_TRUE(scene.Navigation().SamplePosition({100.0f, 0.0f, 0.0f}, 1.0f, hit));
  // The agent of the old layout is left off the new mesh, until it is put on it.
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({100.0f, 0.0f, 5.0f}));
  agent->GetGameObject().SetPosition({100.0f, 0.0f, -5.0f});
  scene.RunSeconds(0.1f);
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({100.0f, 0.0f, 5.0f}));
}

struct NoMeshCase {
  const char* what;
  std::vector<Box> boxes;
};

void PrintTo(const NoMeshCase& c, std::ostream* os) {
  *os << c.what;
}

class NoWalkableMeshTest : public ::testing::TestWithParam<NoMeshCase> {};

TEST_P(NoWalkableMeshTest, ReportsAOneLineErrorNamingTheLayout) {
  NavigationScene scene;
  ASSERT_TRUE(scene.BuildLayout("Before", {kPlatform}));
  GameObject* root = scene.GetScene().CreateObject("Level7");
  for (const Box& box : GetParam().boxes) scene.AddBox(*root, box);

  LogCapture capture(scene.GetScene().GetEngine().GetLog());
  EXPECT_FALSE(scene.Navigation().BuildFromLayout(*root)) << GetParam().what;
  const std::string& error = scene.Navigation().LastError();
  EXPECT_NE(error.find("'Level7'"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_TRUE(capture.Contains(error));
  // The previous layout's mesh is gone, not silently kept.
  EXPECT_FALSE(scene.Navigation().HasMesh());
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(scene.GetScene(), {0.0f, 0.0f, 0.0f}, 5.0f, hit));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NoWalkableMeshTest,
    ::testing::Values(NoMeshCase{"nothing at all", {}},
                      NoMeshCase{"only obstacles",
                                 {{{0.0f, 0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, false}}},
                      NoMeshCase{"ledge narrower than an agent",
                                 {{{0.0f, -0.5f, 0.0f}, {0.8f, 1.0f, 30.0f}, true}}},
                      NoMeshCase{"floor covered by an obstacle",
                                 {kPlatform, {{0.0f, 1.0f, 0.0f}, {22.0f, 2.0f, 22.0f}, false}}},
                      NoMeshCase{"ceiling too low for an agent",
                                 {kPlatform, {{0.0f, 1.5f, 0.0f}, {22.0f, 1.0f, 22.0f}, false}}}));

}  // namespace
}  // namespace ink::test
