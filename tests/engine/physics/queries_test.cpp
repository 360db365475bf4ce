// Ray casts (also from a camera through a screen point) and sphere overlaps, with layer masks,
// triggers and disabled colliders; the layer collision matrix.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/camera.hpp"
#include "physics_test_scene.hpp"

namespace ink::test {
namespace {

// Layer indices, not masks: SetLayer and IgnoreLayerCollision take the number itself, while a
// query needs it turned into a mask by LayerMask::Of. Both differ from 0, the layer under which
// the Wall is found although no layer is set on it.
constexpr int kEnemy = 8;
constexpr int kCoin = 9;

// Made in this order (the order overlaps report): a wall, an enemy with a body and a trigger
// zone around it, a coin trigger, and a disabled crate, all within 2 m of the origin.
class OverlapScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sizes are full edge lengths, so the wall spans x from 1.25 to 1.75 and lies within the 2 m
    // query.
    s.Box(s.Object("Wall", {1.5f, 0.0f, 0.0f}), {0.5f, 3.0f, 3.0f});
    GameObject* enemy = s.Object("Enemy", {-1.0f, 0.0f, 0.0f});
    enemy->SetLayer(kEnemy);
    s.Box(enemy, {0.6f, 1.8f, 0.6f});
    s.Body(enemy, /*kinematic=*/true);
    GameObject* zone = s.Object("Zone", {-1.0f, 0.0f, 0.0f}, enemy);
    zone->SetLayer(kEnemy);
    s.Sphere(zone, 1.2f, /*trigger=*/true);
    GameObject* coin = s.Object("Coin", {0.0f, 0.0f, 1.0f});
    coin->SetLayer(kCoin);
    s.Sphere(coin, 0.3f, /*trigger=*/true);
    GameObject* crate = s.Object("Crate", {0.0f, 0.0f, -1.0f});
    // Spans z from -1.5 to -0.5, well inside the query sphere, so being disabled is what keeps it
    // out of the expected lists.
    s.Box(crate, {1.0f, 1.0f, 1.0f})->SetEnabled(false);
    // Its nearest face is at x = 9.5, so its name in a result would mean the radius was not
    // respected.
    GameObject* far = s.Object("Far", {10.0f, 0.0f, 0.0f});
    s.Box(far, {1.0f, 1.0f, 1.0f});
    s.Steps(1);
  }
  PhysicsScene s;
};

// One query and its answer: `expected` is the comma-joined text that Names makes, so a wrong order
// fails as surely as a wrong set.
struct OverlapCase {
  const char* name;
  LayerMask mask;
  bool triggers;
  const char* expected;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the one from OverlapScene.
class OverlapSphereCases : public OverlapScene,
                           public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapSphereCases, FindsTheTouchingCollidersInCreationOrder) {
  const OverlapCase& c = GetParam();
  s.World().settings.queriesHitTriggers = c.triggers;
  EXPECT_EQ(Names(s.World().OverlapSphere({0.0f, 0.0f, 0.0f}, 2.0f, c.mask)), c.expected);
}

// NoTriggers drops Zone and Coin from the full list, and the joined mask lets through what either
// layer holds. The last argument turns each case's name into the test's name, so names must be
// unique and made of plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Masks, OverlapSphereCases,
    ::testing::Values(OverlapCase{"Everything", LayerMask::All(), true, "Wall,Enemy,Zone,Coin"},
                      OverlapCase{"NoTriggers", LayerMask::All(), false, "Wall,Enemy"},
                      OverlapCase{"Enemies", LayerMask::Of(kEnemy), true, "Enemy,Zone"},
                      OverlapCase{"EnemiesAndCoins",
                                  {LayerMask::Of(kEnemy).value | LayerMask::Of(kCoin).value},
                                  true,
                                  "Enemy,Zone,Coin"},
                      OverlapCase{"DefaultOnly", LayerMask::Of(0), true, "Wall"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// No step runs between a switch and the query after it, so both changes must show at once. Keep
// the radius small: Zone's surface is 1.414 - 1.2 = 0.214 m from this centre, just outside 0.2.
TEST_F(OverlapScene, ReEnabledColliderIsFoundAgain) {
  GameObject* crate = s.GetScene().Find("Crate");
  crate->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_EQ(Names(s.World().OverlapSphere({0.0f, 0.0f, -1.0f}, 0.2f)), "Crate");
  crate->SetActive(false);
  EXPECT_TRUE(s.World().OverlapSphere({0.0f, 0.0f, -1.0f}, 0.2f).empty());
}

TEST(Raycast, HitsTheNearestColliderOnTheMaskedLayers) {
  PhysicsScene s;
  // Along +x: an enemy-layer box at 2, a trigger at 4, a default box at 6; a body whose second
  // child collider sits at 8 on the coin layer.
  GameObject* enemy = s.Object("Enemy", {2.0f, 0.0f, 0.0f});
  enemy->SetLayer(kEnemy);
  s.Box(enemy, {0.5f, 0.5f, 0.5f});
  s.Box(s.Object("Trigger", {4.0f, 0.0f, 0.0f}), {0.5f, 0.5f, 0.5f}, true);
  s.Box(s.Object("Box", {6.0f, 0.0f, 0.0f}), {0.5f, 0.5f, 0.5f});
  // The body's own object and Top sit 3 m above the ray, so it can meet this body through Bottom
  // alone. Kinematic, it stays there during the step.
  GameObject* body = s.Object("Body", {8.0f, 3.0f, 0.0f});
  s.Body(body, true);
  s.Box(s.Object("Top", {8.0f, 3.0f, 0.0f}, body), {0.5f, 0.5f, 0.5f});
  GameObject* bottom = s.Object("Bottom", {8.0f, 0.0f, 0.0f}, body);
  bottom->SetLayer(kCoin);
  s.Box(bottom, {0.5f, 0.5f, 0.5f});
  s.Steps(1);

  struct Case {
    LayerMask mask;
    bool triggers;
    const char* expected;
    float distance;
  };
  const LayerMask allButEnemy{~LayerMask::Of(kEnemy).value};
  // Each case takes away the nearest hit of the one before, uncovering the next box. Distances run
  // to the near face, half an edge before the centre: 2 - 0.25 = 1.75 for Enemy, 8 - 0.25 = 7.75
  // for Bottom.
  for (const Case& c :
       {Case{LayerMask::All(), true, "Enemy", 1.75f}, Case{allButEnemy, true, "Trigger", 3.75f},
        Case{allButEnemy, false, "Box", 5.75f},
        Case{LayerMask::Of(kCoin), true, "Bottom", 7.75f}}) {
    s.World().settings.queriesHitTriggers = c.triggers;
    RaycastHit hit;
    ASSERT_TRUE(s.World().Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, c.mask, hit))
        << c.expected;
    EXPECT_EQ(hit.gameObject->Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  }
  RaycastHit hit;
  ASSERT_TRUE(
      s.World().Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, LayerMask::Of(kCoin), hit));
  // The collider hit belongs to the child Bottom, yet the hit must report the body found on its
  // parent.
  EXPECT_EQ(hit.rigidbody, body->GetComponent<RigidBody>());
  EXPECT_FALSE(s.World().Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.5f, LayerMask::All(),
                                 hit));  // too short to reach anything
}

TEST(Raycast, FromACameraThroughAScreenPoint) {
  PhysicsScene s;
  GameObject* eye = s.Object("Camera", {0.0f, 5.0f, -10.0f});
  eye->LookAt({0.0f, 0.0f, 0.0f});
  auto* camera = eye->AddComponent<Camera>();
  // Centres at x = -2, 0 and 2 with radius 0.5 leave 1 m gaps. Without bodies the spheres stay
  // where they are put, resting on the floor's top at y = 0.
  for (int i = 0; i < 3; ++i)
    s.Sphere(s.Object("Target" + std::to_string(i), {-2.0f + 2.0f * i, 0.5f, 0.0f}), 0.5f);
  s.Floor();
  s.Steps(1);
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Target" + std::to_string(i);
    const glm::vec3 screen = camera->WorldToScreenPoint(s.GetScene().Find(name)->Position());
    // A round trip: the target's centre goes to the screen and back as a ray, with the depth in
    // screen.z dropped.
    const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    RaycastHit hit;
    ASSERT_TRUE(s.World().Raycast(ray.origin, ray.direction, 100.0f, LayerMask::All(), hit));
    EXPECT_EQ(hit.gameObject->Name(), name);
  }
}

class LayerMatrix : public ::testing::TestWithParam<bool> {};

// The run with false is the control: the same box must land on the same floor, so falling through
// in the other run is due to the ignored pair.
TEST_P(LayerMatrix, IgnoredLayersPassThroughEachOther) {
  const bool ignore = GetParam();
  PhysicsScene s;
  s.World().IgnoreLayerCollision(kEnemy, kCoin, ignore);
  GameObject* floor = s.Floor();
  floor->SetLayer(kCoin);
  // The box's underside starts at y = 0.5, so it falls half a metre and comes to rest with its
  // centre at 0.5.
  GameObject* enemy = s.Object("Enemy", {0.0f, 1.0f, 0.0f});
  enemy->SetLayer(kEnemy);
  s.Box(enemy, {1.0f, 1.0f, 1.0f});
  s.Body(enemy);
  auto* probe = enemy->AddComponent<ContactProbe>();
  s.Steps(60);
  // Asked with the layers swapped against the call that set them: the pair has no order.
  EXPECT_EQ(s.World().GetIgnoreLayerCollision(kCoin, kEnemy), ignore);
  // Exactly one hit when they collide: the enter hook must not repeat while the box lies on the
  // floor.
  EXPECT_EQ(probe->Count("Floor", false), ignore ? 0 : 1);
  // The floor's underside is at y = -1, so a centre below that has passed through the whole slab.
  if (ignore)
    EXPECT_LT(enemy->Position().y, -1.0f);
  else
    EXPECT_NEAR(enemy->Position().y, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(IgnoreOrNot, LayerMatrix, ::testing::Bool());

}  // namespace
}  // namespace ink::test
