// Agents walking the test yard: around the wall, stopping and resuming, disabled by hand.

#include <cmath>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/math.hpp"
#include "navigation_test_scene.hpp"

namespace ink::test {
namespace {

constexpr glm::vec3 kSouth{0.0f, 0.0f, -6.0f};
constexpr glm::vec3 kNorth{0.0f, 0.0f, 6.0f};

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// How far a point is outside the wall's footprint (negative inside).
float ClearanceFromWall(const glm::vec3& p) {
  const float dx = std::abs(p.x - kWall.position.x) - kWall.size.x * 0.5f;
  const float dz = std::abs(p.z - kWall.position.z) - kWall.size.z * 0.5f;
  if (dx < 0.0f && dz < 0.0f) return std::max(dx, dz);
  return glm::length(glm::vec2(std::max(dx, 0.0f), std::max(dz, 0.0f)));
}

class NavMeshAgentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(yard.BuildLayout("Yard", {kPlatform, kWall})); }
  NavigationScene yard;
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallToItsDestination) {
  NavMeshAgent* agent = yard.SpawnAgent(kSouth);
  ASSERT_TRUE(agent->SetDestination(kNorth));
  GameObject& body = agent->GetGameObject();

  float walked = 0.0f;
  float closestToWall = 1e9f;
  glm::vec3 previous = body.Position();
  const bool arrived = yard.RunUntilArrived(*agent, 20.0f, [&] {
    const glm::vec3 now = body.Position();
    walked += HorizontalDistance(previous, now);
    closestToWall = std::min(closestToWall, ClearanceFromWall(now));
    previous = now;
  });

  ASSERT_TRUE(arrived) << "stuck at " << previous.x << ", " << previous.z;
  EXPECT_LT(HorizontalDistance(body.Position(), kNorth), 0.2f);
  EXPECT_NEAR(body.Position().y, 0.0f, 0.01f);
  // Straight through is 12 m; around a wall end 7 m to the side is at least 2 * sqrt(7² + 6²).
  EXPECT_GT(walked, 18.0f);
  // The body never enters the wall; its radius keeps it clear.
  EXPECT_GT(closestToWall, agent->radius * 0.8f);
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, StopsShortByItsStoppingDistance) {
  NavMeshAgent* agent = yard.SpawnAgent({-8.0f, 0.0f, -6.0f});
  agent->stoppingDistance = 3.0f;
  ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, -6.0f}));
  ASSERT_TRUE(yard.RunUntilArrived(*agent, 20.0f, [] {}));
  yard.RunSeconds(1.0f);  // let it come to rest
  const float left = HorizontalDistance(agent->GetGameObject().Position(), {8.0f, 0.0f, -6.0f});
  EXPECT_GT(left, 2.0f);
  EXPECT_LT(left, 3.05f);
}

TEST_F(NavMeshAgentTest, TurnsTowardItsVelocityAtItsAngularSpeed) {
  NavMeshAgent* agent = yard.SpawnAgent({-8.0f, 0.0f, -6.0f});
  GameObject& body = agent->GetGameObject();
  body.SetRotation(LookRotation({-1.0f, 0.0f, 0.0f}));  // facing away from the destination
  agent->angularSpeed = 90.0f;
  ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, -6.0f}));

  yard.RunSeconds(1.0f);
  // One second at 90 degrees per second: halfway round, no further.
  const float turned = Angle(LookRotation({-1.0f, 0.0f, 0.0f}), body.Rotation());
  EXPECT_NEAR(turned, 90.0f, 4.0f);
  EXPECT_NEAR(body.Up().y, 1.0f, 1e-4f);

  yard.RunSeconds(2.0f);
  const glm::vec3 heading = glm::normalize(agent->Velocity());
  EXPECT_GT(glm::dot(body.Forward(), heading), 0.99f);
}

TEST_F(NavMeshAgentTest, StopFlagHaltsOnThePathAndClearingItResumes) {
  NavMeshAgent* agent = yard.SpawnAgent(kSouth);
  ASSERT_TRUE(agent->SetDestination(kNorth));
  GameObject& body = agent->GetGameObject();
  yard.RunSeconds(1.0f);

  agent->isStopped = true;
  yard.RunSeconds(1.5f);  // slows down at its acceleration
  const glm::vec3 halted = body.Position();
  yard.RunSeconds(2.0f);
  EXPECT_LT(glm::distance(body.Position(), halted), 1e-3f);
  EXPECT_LT(glm::length(agent->Velocity()), 1e-3f);
  EXPECT_TRUE(agent->HasPath());
  EXPECT_GT(agent->RemainingDistance(), 5.0f);

  agent->isStopped = false;
  yard.RunSeconds(0.5f);
  EXPECT_GT(glm::distance(body.Position(), halted), 0.3f);
  ASSERT_TRUE(yard.RunUntilArrived(*agent, 20.0f, [] {}));
  EXPECT_LT(HorizontalDistance(body.Position(), kNorth), 0.2f);
}

TEST_F(NavMeshAgentTest, DisabledAgentStaysWhereItIsPutAndRejoinsThere) {
  NavMeshAgent* agent = yard.SpawnAgent(kSouth);
  ASSERT_TRUE(agent->SetDestination(kNorth));
  GameObject& body = agent->GetGameObject();
  yard.RunSeconds(0.5f);

  agent->SetEnabled(false);
  const glm::vec3 left = body.Position();
  yard.RunSeconds(1.0f);
  EXPECT_EQ(body.Position(), left);
  EXPECT_FALSE(agent->SetDestination(kNorth));

  const glm::vec3 byHand{6.0f, 0.0f, -8.0f};
  body.SetPosition(byHand);
  yard.RunSeconds(1.0f);
  EXPECT_EQ(body.Position(), byHand);

  agent->SetEnabled(true);
  EXPECT_TRUE(agent->IsOnNavMesh());
  yard.RunSeconds(0.1f);
  EXPECT_LT(HorizontalDistance(body.Position(), byHand), 0.05f);
  ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, -3.0f}));
  ASSERT_TRUE(yard.RunUntilArrived(*agent, 10.0f, [] {}));
  EXPECT_LT(HorizontalDistance(body.Position(), {6.0f, 0.0f, -3.0f}), 0.2f);
}

TEST_F(NavMeshAgentTest, MovingTheObjectOrWarpingCarriesTheAgentAlong) {
  NavMeshAgent* agent = yard.SpawnAgent(kSouth);
  GameObject& body = agent->GetGameObject();
  ASSERT_TRUE(agent->SetDestination({-8.0f, 0.0f, -6.0f}));
  yard.RunSeconds(0.2f);

  // Set by game code while enabled: the walk goes on from the new place.
  body.SetPosition({-2.0f, 0.0f, 7.0f});
  yard.RunSeconds(0.1f);
  EXPECT_LT(HorizontalDistance(body.Position(), {-2.0f, 0.0f, 7.0f}), 0.2f);

  EXPECT_TRUE(agent->Warp({7.0f, 0.0f, 7.0f}));
  EXPECT_LT(HorizontalDistance(body.Position(), {7.0f, 0.0f, 7.0f}), 0.01f);
  EXPECT_FALSE(agent->Warp({40.0f, 0.0f, 40.0f}));
  EXPECT_LT(HorizontalDistance(body.Position(), {7.0f, 0.0f, 7.0f}), 0.01f);

  // Back around the wall to the destination it had all along.
  ASSERT_TRUE(yard.RunUntilArrived(*agent, 20.0f, [] {}));
  EXPECT_LT(HorizontalDistance(body.Position(), {-8.0f, 0.0f, -6.0f}), 0.2f);
}

// A standing agent only keeps its place; one walking through it goes around it, also on its way
// back after standing at the far end.
TEST_F(NavMeshAgentTest, AWalkerGoesAroundAStandingAgent) {
  const glm::vec3 spot{0.0f, 0.0f, -6.0f};
  NavMeshAgent* standing = yard.SpawnAgent(spot);
  NavMeshAgent* walker = yard.SpawnAgent({-8.0f, 0.0f, -6.0f});
  const GameObject& still = standing->GetGameObject();
  for (const glm::vec3 destination :
       {glm::vec3(8.0f, 0.0f, -6.0f), glm::vec3(-8.0f, 0.0f, -6.0f)}) {
    ASSERT_TRUE(walker->SetDestination(destination));
    float closest = 1e9f;
    const bool arrived = yard.RunUntilArrived(*walker, 20.0f, [&] {
      closest = std::min(closest,
                         HorizontalDistance(walker->GetGameObject().Position(), still.Position()));
    });
    ASSERT_TRUE(arrived);
    EXPECT_GT(closest, (standing->radius + walker->radius) * 0.9f);
    EXPECT_LT(HorizontalDistance(still.Position(), spot), 0.3f);
    yard.RunSeconds(0.5f);
  }
}

// A standing agent leaves its object alone; a move of the object, or of what it hangs under, is
// still picked up: the agent walks on from there, back on the mesh.
TEST_F(NavMeshAgentTest, StandingAgentLeavesItsObjectAloneUntilItIsMoved) {
  struct MoveCase {
    const char* what;
    glm::vec3 offset;
    bool moveParent;
  };
  const glm::vec3 standing{-6.0f, 0.0f, -6.0f};
  for (const MoveCase& move : {MoveCase{"object aside", {0.0f, 0.0f, -2.0f}, false},
                               MoveCase{"parent aside", {0.0f, 0.0f, -2.0f}, true},
                               MoveCase{"object lifted", {0.0f, 0.3f, 0.0f}, false}}) {
    SCOPED_TRACE(move.what);
    GameObject* holder = yard.GetScene().CreateObject("Holder");
    holder->SetPosition({-6.0f, 0.0f, 0.0f});
    NavMeshAgent* agent = yard.SpawnAgent(standing);
    GameObject& body = agent->GetGameObject();
    body.SetParent(holder);
    yard.RunSeconds(0.5f);
    const uint64_t settled = body.TransformVersion();
    yard.RunSeconds(0.5f);
    EXPECT_EQ(body.TransformVersion(), settled);

    GameObject& moved = move.moveParent ? *holder : body;
    moved.SetPosition(moved.Position() + move.offset);
    const glm::vec3 expected = standing + glm::vec3(move.offset.x, 0.0f, move.offset.z);
    yard.RunSeconds(0.2f);
    EXPECT_LT(glm::distance(body.Position(), expected), 0.05f);
    // It sets off from where it was moved to, not from where it stood.
    const glm::vec3 destination = expected + glm::vec3(-2.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent->SetDestination(destination));
    yard.RunSeconds(0.1f);
    EXPECT_LT(HorizontalDistance(body.Position(), expected), 0.5f);
    ASSERT_TRUE(yard.RunUntilArrived(*agent, 10.0f, [] {}));
    EXPECT_LT(HorizontalDistance(body.Position(), destination), 0.2f);
    yard.GetScene().Destroy(holder);
    yard.RunSeconds(0.1f);
  }
}

TEST_F(NavMeshAgentTest, AgentsKeepWalkingAsTheCrowdGrowsAndShrinks) {
  // More agents than the crowd first makes room for, then every third one destroyed.
  struct Walker {
    NavMeshAgent* agent;
    glm::vec3 destination;
  };
  std::vector<Walker> walkers;
  // Two blocks of 4 x 9 agents 2 m apart, south and north of the wall, each stepping 1 m
  // toward it.
  for (const float side : {-1.0f, 1.0f}) {
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 9; ++column) {
        const glm::vec3 start(-8.0f + 2.0f * column, 0.0f, side * (3.0f + 2.0f * row));
        NavMeshAgent* agent = yard.SpawnAgent(start);
        const glm::vec3 destination = start - glm::vec3(0.0f, 0.0f, side);
        ASSERT_TRUE(agent->SetDestination(destination));
        walkers.push_back({agent, destination});
      }
    }
  }
  yard.RunSeconds(0.2f);
  std::vector<Walker> remaining;
  for (size_t i = 0; i < walkers.size(); ++i) {
    if (i % 3 == 1) {
      yard.GetScene().Destroy(&walkers[i].agent->GetGameObject());
    } else {
      remaining.push_back(walkers[i]);
    }
  }
  yard.RunSeconds(10.0f);
  for (const Walker& walker : remaining) {
    EXPECT_FALSE(walker.agent->HasPath());
    EXPECT_LT(HorizontalDistance(walker.agent->GetGameObject().Position(), walker.destination),
              0.3f)
        << "heading for " << walker.destination.x << ", " << walker.destination.z;
  }
}

struct OffMeshCase {
  const char* what;
  glm::vec3 destination;
};

void PrintTo(const OffMeshCase& c, std::ostream* os) {
  *os << c.what;
}

class DestinationOffMeshTest : public NavMeshAgentTest,
                               public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(DestinationOffMeshTest, ReportsFalseAndKeepsTheCurrentPath) {
  NavMeshAgent* agent = yard.SpawnAgent(kSouth);
  ASSERT_TRUE(agent->SetDestination(kNorth));
  yard.RunSeconds(0.1f);

  EXPECT_FALSE(agent->SetDestination(GetParam().destination)) << GetParam().what;
  EXPECT_TRUE(agent->HasPath());
  EXPECT_LT(HorizontalDistance(agent->Destination(), kNorth), 0.2f);
  ASSERT_TRUE(yard.RunUntilArrived(*agent, 20.0f, [] {}));
  EXPECT_LT(HorizontalDistance(agent->GetGameObject().Position(), kNorth), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Destinations, DestinationOffMeshTest,
                         ::testing::Values(OffMeshCase{"beyond the platform", {40.0f, 0.0f, 40.0f}},
                                           OffMeshCase{"high above the platform",
                                                       {0.0f, 12.0f, -6.0f}},
                                           OffMeshCase{"below the platform", {0.0f, -5.0f, -6.0f}},
                                           OffMeshCase{"inside the wall", {0.0f, 1.0f, 0.0f}}));

}  // namespace
}  // namespace ink::test
