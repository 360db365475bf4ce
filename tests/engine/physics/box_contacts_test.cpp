// Capsules and convex hulls against boxes: the closed-form closest points of a segment and a box,
// capsule bodies (ragdoll limbs) and hull bodies (pieces of a break) landing and resting on box
// floors, over the middle of a face and across its edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>

#include "engine/physics/detail/segment_box.hpp"
#include "physics_test_scene.hpp"

namespace ink::test {
namespace {

using physics_detail::ClosestSegmentBox;
using physics_detail::ShallowestExit;

float BoxDistance(const glm::vec3& p, const glm::vec3& half) {
  return glm::distance(p, glm::clamp(p, -half, half));
}

// The smallest distance of many points along the segment: the closed form may not beat it by
// more than rounding, nor lose to it.
float SampledDistance(const glm::vec3& a, const glm::vec3& b, const glm::vec3& half) {
  float best = BoxDistance(a, half);
  constexpr int kSamples = 4000;
  for (int i = 1; i <= kSamples; ++i)
    best = std::min(best, BoxDistance(a + (b - a) * (float(i) / kSamples), half));
  return best;
}

TEST(SegmentBox, ClosestPointsMatchDenseSampling) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
  std::uniform_real_distribution<float> extent(0.05f, 2.0f);
  for (int trial = 0; trial < 300; ++trial) {
    const glm::vec3 half(extent(random), extent(random), extent(random));
    glm::vec3 a(coordinate(random), coordinate(random), coordinate(random));
    glm::vec3 b(coordinate(random), coordinate(random), coordinate(random));
    if (trial % 5 == 0) b = a + glm::vec3(coordinate(random), 0.0f, 0.0f);  // along a face
    const auto closest = ClosestSegmentBox(a, b, half);
    const float sampled = SampledDistance(a, b, half);
    SCOPED_TRACE(trial);
    EXPECT_NEAR(closest.distance, sampled, 2e-3f);
    EXPECT_LE(closest.distance, sampled + 1e-4f);
    EXPECT_GE(closest.t, 0.0f);
    EXPECT_LE(closest.t, 1.0f);
    EXPECT_NEAR(glm::distance(closest.onSegment, a + closest.t * (b - a)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(closest.onSegment, closest.onBox), closest.distance, 1e-4f);
    EXPECT_NEAR(BoxDistance(closest.onBox, half), 0.0f, 1e-5f);  // on or in the box
  }
}

TEST(SegmentBox, SpecialSegments) {
  const glm::vec3 half(1.0f, 0.5f, 2.0f);
  struct Case {
    const char* name;
    glm::vec3 a, b;
    float distance;
  };
  const Case cases[] = {
      {"lying above the top face", {-0.5f, 0.8f, 0.0f}, {0.5f, 0.8f, 1.0f}, 0.3f},
      {"across an edge", {0.0f, 1.5f, -3.0f}, {0.0f, 1.5f, 3.0f}, 1.0f},
      {"beyond a corner", {2.0f, 1.5f, 3.0f}, {4.0f, 1.5f, 3.0f}, std::sqrt(3.0f)},
      {"through the box", {-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, 0.0f},
      {"a point", {0.0f, -1.5f, 0.0f}, {0.0f, -1.5f, 0.0f}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ClosestSegmentBox(c.a, c.b, half).distance, c.distance, 1e-5f);
    EXPECT_NEAR(ClosestSegmentBox(c.b, c.a, half).distance, c.distance, 1e-5f);
  }
}

TEST(SegmentBox, ShallowestExitLeavesThroughTheNearestFace) {
  const glm::vec3 half(1.0f, 0.5f, 2.0f);
  struct Case {
    const char* name;
    glm::vec3 a, b;
    glm::vec3 normal;
    float depth;
    float deepestT;
  };
  const Case cases[] = {
      {"just under the top", {-0.5f, 0.4f, 0.0f}, {0.5f, 0.3f, 0.0f}, {0, 1, 0}, 0.2f, 1.0f},
      {"just inside the bottom", {0.0f, -0.45f, 0.0f}, {0.2f, -0.4f, 1.0f}, {0, -1, 0}, 0.1f, 1.0f},
      {"poking in at the side", {1.5f, 0.0f, 0.0f}, {0.9f, 0.0f, 0.1f}, {1, 0, 0}, 0.1f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto exit = ShallowestExit(c.a, c.b, half);
    EXPECT_EQ(exit.normal, c.normal);
    EXPECT_NEAR(exit.depth, c.depth, 1e-5f);
    EXPECT_EQ(exit.deepestT, c.deepestT);
    // Moved by that much, the segment is out of the box.
    const glm::vec3 shift = exit.normal * (exit.depth + 1e-4f);
    EXPECT_GT(ClosestSegmentBox(c.a + shift, c.b + shift, half).distance, 0.0f);
  }
}

// A capsule body like a ragdoll limb: 0.8 m long, 0.12 m thick, lying along x.
RigidBody* Limb(PhysicsScene& s, const glm::vec3& position, const glm::quat& rotation) {
  GameObject* limb = s.Object("Limb", position);
  limb->SetRotation(rotation);
  auto* capsule = limb->AddComponent<CapsuleCollider>();
  capsule->radius = 0.12f;
  capsule->height = 0.8f;
  capsule->direction = 0;
  return s.Body(limb);
}

struct Landing {
  const char* name;
  bool floorFirst;  // which side Bullet sees first in the pair
  glm::vec3 euler;  // the limb's starting rotation, degrees
};

class CapsuleOnFloor : public ::testing::TestWithParam<Landing> {};

TEST_P(CapsuleOnFloor, ComesToRestLyingOnTheTop) {
  PhysicsScene s;
  GameObject* floor = nullptr;
  if (GetParam().floorFirst) floor = s.Floor();
  RigidBody* limb = Limb(s, {0.3f, 1.0f, -0.2f}, glm::quat(glm::radians(GetParam().euler)));
  if (!GetParam().floorFirst) floor = s.Floor();
  auto* probe = limb->GetGameObject().AddComponent<ContactProbe>();
  s.Steps(250);

  // Lying flat on the floor: its axis level and its core one radius above the top.
  const GameObject& body = limb->GetGameObject();
  const glm::vec3 axis = body.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(axis.y, 0.0f, 0.02f);
  EXPECT_NEAR(body.Position().y, 0.12f, 0.01f);
  EXPECT_LT(glm::length(limb->Velocity()), 0.05f);
  ASSERT_GE(probe->Count("Floor", false), 1);
  const auto& landed = probe->hits.front();
  ASSERT_FALSE(landed.contacts.empty());
  for (const ContactPoint& point : landed.contacts) {
    EXPECT_NEAR(point.point.y, 0.0f, 0.02f);  // on the floor's top
    EXPECT_NEAR(std::abs(point.normal.y), 1.0f, 1e-3f);
  }
  (void)floor;
}

INSTANTIATE_TEST_SUITE_P(
    Landings, CapsuleOnFloor,
    ::testing::Values(Landing{"FlatFloorFirst", true, {0.0f, 30.0f, 0.0f}},
                      Landing{"FlatLimbFirst", false, {0.0f, 30.0f, 0.0f}},
                      Landing{"EndFirst", true, {0.0f, 0.0f, 50.0f}},
                      Landing{"EndFirstLimbFirst", false, {20.0f, 0.0f, -50.0f}}),
    [](const ::testing::TestParamInfo<Landing>& param) { return std::string(param.param.name); });

// Thrown down hard, a continuous limb stops on the floor instead of sinking into it.
TEST(CapsuleOnFloor, FastLimbStopsOnTheTop) {
  PhysicsScene s;
  s.Floor();
  RigidBody* limb = Limb(s, {0.0f, 1.0f, 0.0f}, glm::quat(glm::radians(glm::vec3(0, 0, 10))));
  limb->collisionDetection = CollisionDetectionMode::Continuous;
  limb->SetVelocity({0.0f, -60.0f, 0.0f});
  float lowest = 1.0f;
  for (int i = 0; i < 120; ++i) {
    s.Steps(1);
    lowest = std::min(lowest, limb->GetGameObject().Position().y);
  }
  EXPECT_GT(lowest, 0.0f);  // the core never went below the top
  EXPECT_NEAR(limb->GetGameObject().Position().y, 0.12f, 0.02f);
}

// A crate dropped onto two logs (static capsules) rests on them: the box is the moving side.
class CrateOnLogs : public ::testing::TestWithParam<bool> {};

TEST_P(CrateOnLogs, RestsOnTop) {
  PhysicsScene s;
  auto log = [&](float z) {
    GameObject* object = s.Object("Log", {0.0f, 0.2f, z});
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->radius = 0.2f;
    capsule->height = 3.0f;
    capsule->direction = 0;
  };
  GameObject* crate = nullptr;
  auto makeCrate = [&] {
    crate = s.Object("Crate", {0.1f, 1.5f, 0.0f});
    crate->SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 20.0f, 0.0f))));
    s.Box(crate, {1.0f, 0.5f, 1.6f});
    s.Body(crate);
  };
  if (GetParam()) makeCrate();
  log(-0.5f);
  log(0.5f);
  if (!GetParam()) makeCrate();
  s.Steps(250);
  EXPECT_NEAR(crate->Position().y, 0.4f + 0.25f, 0.02f);
  EXPECT_NEAR(glm::dot(crate->Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, CrateOnLogs, ::testing::Bool());

// A hull body like a piece of a broken weapon: an irregular block of 0.6 x 0.3 x 0.4.
RigidBody* Piece(PhysicsScene& s, const glm::vec3& position, const glm::quat& rotation) {
  GameObject* piece = s.Object("Piece", position);
  piece->SetRotation(rotation);
  std::vector<glm::vec3> corners;
  for (float x : {-0.3f, 0.3f})
    for (float y : {-0.15f, 0.15f})
      for (float z : {-0.2f, 0.2f}) corners.emplace_back(x + 0.05f * y, y, z - 0.1f * x);
  corners.emplace_back(0.0f, 0.25f, 0.0f);  // a peak on top
  piece->AddComponent<MeshCollider>()->SetPoints(corners);
  return s.Body(piece);
}

float LowestCorner(const RigidBody& piece) {
  const auto* mesh = piece.GetGameObject().GetComponent<MeshCollider>();
  const glm::mat4 toWorld = piece.GetGameObject().LocalToWorldMatrix();
  float lowest = 1e9f;
  for (const glm::vec3& p : mesh->Points())
    lowest = std::min(lowest, glm::vec3(toWorld * glm::vec4(p, 1)).y);
  return lowest;
}

// Dropped tilted onto the middle of the floor, started sunk into it, or lying across a beam
// narrower than itself (where the general search takes over at the beam's edges): the piece ends
// at rest on its lowest corners, on the top, where it was put.
struct PieceCase {
  const char* name;
  glm::vec3 start;
  glm::vec3 euler;
  bool beam;  // a 0.3 m wide beam instead of the wide floor
};

class PieceOnBox : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceOnBox, SettlesOnTheTop) {
  const PieceCase& c = GetParam();
  PhysicsScene s;
  if (c.beam) {
    GameObject* beam = s.Object("Beam", {0.0f, -0.5f, 0.0f});
    s.Box(beam, {0.3f, 1.0f, 4.0f});
  } else {
    s.Floor();
  }
  RigidBody* piece = Piece(s, c.start, glm::quat(glm::radians(c.euler)));
  s.Steps(20);  // landed, or pushed out
  float lowest = 1e9f;
  for (int i = 0; i < 180; ++i) {
    s.Steps(1);
    lowest = std::min(lowest, LowestCorner(*piece));
  }
  EXPECT_GT(lowest, -0.03f);  // never sinks in once settled
  // The hull's margin rounds its corners: it may rest a little above them.
  EXPECT_NEAR(LowestCorner(*piece), 0.0f, 0.03f);
  EXPECT_NEAR(piece->GetGameObject().Position().x, c.start.x, 0.3f);  // not shoved aside
  EXPECT_LT(glm::length(piece->Velocity()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PieceOnBox,
    ::testing::Values(PieceCase{"Dropped", {0.5f, 1.0f, 0.3f}, {20.0f, 35.0f, 10.0f}, false},
                      PieceCase{"SunkDeep", {-0.4f, -0.3f, 0.0f}, {0.0f, 0.0f, 0.0f}, false},
                      PieceCase{"AcrossABeam", {0.0f, 0.3f, 0.0f}, {0.0f, 0.0f, 0.0f}, true}),
    [](const ::testing::TestParamInfo<PieceCase>& param) { return std::string(param.param.name); });

// A wide plank dropped onto three small static rocks (hulls) rests level on their tops: the box
// is the moving side here, and the rocks lie under its bottom face.
TEST(PieceOnBox, PlankRestsOnRocks) {
  PhysicsScene s;
  for (const glm::vec3& at :
       {glm::vec3(-1.0f, 0.0f, -1.0f), glm::vec3(1.2f, 0.0f, -0.8f), glm::vec3(0.1f, 0.0f, 1.1f)}) {
    GameObject* rock = s.Object("Rock", at);
    rock->AddComponent<MeshCollider>()->SetPoints(
        {{-0.2f, 0.0f, -0.2f}, {0.2f, 0.0f, -0.2f}, {0.0f, 0.0f, 0.25f}, {0.0f, 0.3f, 0.0f}});
  }
  GameObject* plank = s.Object("Plank", {0.0f, 1.0f, 0.0f});
  s.Box(plank, {4.0f, 0.2f, 4.0f});
  RigidBody* body = s.Body(plank);
  s.Steps(200);
  EXPECT_NEAR(plank->Position().y, 0.3f + 0.1f, 0.03f);
  EXPECT_NEAR(glm::dot(plank->Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 1.0f, 1e-3f);
  EXPECT_LT(glm::length(body->Velocity()), 0.05f);
}

}  // namespace
}  // namespace ink::test
