// The body turner: which enemy it picks (inside the view cone, strictly; the nearest; the first
// of equally near ones; only living enemies' own colliders within the sphere), how fast it turns
// towards it, and how it turns back to rest with nothing in sight. The limb pin is here too.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/math/math.hpp"
#include "gun_test_scene.hpp"
#include "src/gun/non_sticky_limb.hpp"
#include "src/gun/player_rotation.hpp"

namespace ink::test {
namespace {

struct TurnerRange {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* carrier = scene.CreateObject("Gunner");
  PlayerRotation* turner = carrier->AddComponent<PlayerRotation>();

  TurnerRange() {
    engine.Time().fixedDeltaTime = kStep;
    turner->Radius = 20.0f;
    turner->viewAngle = 90.0f;
    turner->turnSpeed = 100.0f;
  }
  // Something at `degrees` to the right of +z, `distance` away on the ground.
  GameObject* Place(float degrees, float distance, bool enemy) {
    GameObject* object = scene.CreateObject(enemy ? "Enemy" : "Limb");
    const float a = glm::radians(degrees);
    object->SetPosition({std::sin(a) * distance, 0, std::cos(a) * distance});
    object->AddComponent<RigidBody>()->isKinematic = true;
    object->AddComponent<SphereCollider>()->radius = 0.4f;
    if (enemy) object->AddComponent<FollowPlayer>();
    return object;
  }
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Frame(kStep);
  }
};

TEST(BodyTurner, PicksTheNearestEnemyStrictlyInsideTheCone) {
  struct Spot {
    float degrees, distance;
    bool enemy = true;
    bool dead = false;
  };
  struct Case {
    const char* name;
    std::vector<Spot> spots;
    std::optional<size_t> chosen;
  };
  const Case cases[] = {
      {"inside", {{30, 5}}, 0},
      {"exactly at half the view angle", {{45, 5}}, std::nullopt},
      {"exactly at half, on the left", {{-45, 5}}, std::nullopt},
      {"just inside the edge", {{44.9f, 5}}, 0},
      {"behind", {{180, 3}}, std::nullopt},
      {"beyond the sphere", {{0, 25}}, std::nullopt},
      {"the nearer of two", {{20, 9}, {-10, 4}}, 1},
      {"equally near: the first found", {{20, 6}, {-20, 6}}, 0},
      {"a nearer collider of no enemy is passed over", {{5, 3, false}, {10, 8}}, 1},
      {"a nearer enemy outside the cone is passed over", {{60, 2}, {10, 8}}, 1},
      {"a nearer dead enemy is passed over", {{5, 3, true, true}, {10, 8}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TurnerRange r;
    std::vector<GameObject*> placed;
    for (const Spot& s : c.spots) {
      placed.push_back(r.Place(s.degrees, s.distance, s.enemy));
      if (s.dead) placed.back()->GetComponent<FollowPlayer>()->Kill();
    }
    r.turner->turnSpeed = 0.0f;  // keep still: the pick is made from the rest rotation
    r.Step();
    GameObject* chosen = r.turner->WhatToFollow.Get();
    if (c.chosen)
      EXPECT_EQ(chosen, placed[*c.chosen]);
    else
      EXPECT_EQ(chosen, nullptr);
  }
}

TEST(BodyTurner, TheSearchSphereSitsAheadOfTheCarrier) {
  TurnerRange r;
  r.turner->Radius = 3.0f;
  r.turner->turnSpeed = 0.0f;
  GameObject* far = r.Place(0, 12, true);
  r.Step();
  EXPECT_EQ(r.turner->WhatToFollow.Get(), nullptr);
  r.turner->HowmuchForward = 10.0f;
  r.Step();
  EXPECT_EQ(r.turner->WhatToFollow.Get(), far);
}

TEST(BodyTurner, TurnsTowardsItsTargetOnTheGroundByTheSquaredStep) {
  TurnerRange r;
  r.turner->viewAngle = 200.0f;
  GameObject* enemy = r.Place(90, 5, true);
  enemy->SetPosition(enemy->Position() + glm::vec3(0, 3, 0));  // above: still turns only about y
  r.Step();
  const glm::quat after = r.carrier->Rotation();
  // turnSpeed × dt × dt of the way from rest to facing +x: 90° × 100 × 0.02 × 0.02 = 3.6°.
  EXPECT_NEAR(Angle(glm::quat(1, 0, 0, 0), after), 3.6f, 0.01f);
  EXPECT_NEAR(Angle(after, LookRotation({1, 0, 0})), 86.4f, 0.01f);
  EXPECT_NEAR(r.carrier->Forward().y, 0.0f, 1e-6f);
  r.Step(400);
  EXPECT_LT(Angle(r.carrier->Rotation(), LookRotation({1, 0, 0})), 1.0f);
}

TEST(BodyTurner, WithNothingInSightItTurnsBackToRestAtTurnSpeed) {
  TurnerRange r;
  r.carrier->SetEulerAngles({0, 90, 0});
  r.Place(-90, 5, true);  // behind it now: out of sight
  r.Step();
  EXPECT_EQ(r.turner->WhatToFollow.Get(), nullptr);
  EXPECT_NEAR(Angle(r.carrier->Rotation(), glm::quat(1, 0, 0, 0)), 88.0f, 0.01f);  // 100°/s
  r.Step(44);
  EXPECT_LT(Angle(r.carrier->Rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
}

TEST(LimbPin, HoldsTheBodyPartWhereItFirstSat) {
  Engine engine;
  GameObject* body = engine.ActiveScene().CreateObject("Body");
  GameObject* limb = engine.ActiveScene().CreateObject("Arm", body);
  limb->SetLocalPosition({0.3f, 1.2f, 0});
  limb->AddComponent<NonStickyLimb>();
  engine.Frame();
  limb->SetLocalPosition({5, 5, 5});  // pushed away by animation or physics
  body->SetPosition({2, 0, 0});
  engine.Frame();
  EXPECT_TRUE(Approximately(limb->LocalPosition(), {0.3f, 1.2f, 0}));
  EXPECT_TRUE(Approximately(limb->Position(), {2.3f, 1.2f, 0}));
}

}  // namespace
}  // namespace ink::test
