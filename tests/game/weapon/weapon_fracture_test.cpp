// A drawn weapon, armed for breaking the way the player readies it, thrown at a wall: it breaks
// only on enemies, and its pieces fly apart on the weapon layer and are gone a second later.

#include <gtest/gtest.h>

#include "engine/geometry/fracture_on_collision.hpp"
#include "src/weapon/weapon_fracture.hpp"
#include "weapon_test_scene.hpp"

namespace ink::test {

using namespace ink::game;
namespace {

struct ArmedThrow {
  DrawingRig rig;
  Ref<GameObject> weapon;
  GameObject* piecesParent = nullptr;
  GameObject* wall = nullptr;
  struct HitCounter : Component {
    int collisions = 0;
    void OnCollisionEnter(const Collision&) override { ++collisions; }
  };
  HitCounter* wallHits = nullptr;

  // Draws a weapon, arms it, and throws it along +x at a wall with `wallTag`.
  explicit ArmedThrow(const std::string& wallTag) {
    rig.StraightStroke(1.5f);
    rig.Hold(6);
    GameObject* root = rig.weapons.at(0).Get();
    weapon = root;

    // As the player readies a weapon: a holder of pieces as the pieces template makes it (its
    // first child takes the generated pieces), then the game's fracture set-up.
    piecesParent = rig.scene.CreateObject("Prefracture");
    rig.scene.CreateObject("Generated", piecesParent);
    FractureOnCollision& breaker = MakeWeaponBreakable(*root, *piecesParent);

    wall = rig.scene.CreateObject("Wall");
    wall->SetTag(wallTag);
    wall->SetPosition({46.0f, 2.0f, 0.0f});
    wall->AddComponent<BoxCollider>()->size = {1.0f, 12.0f, 12.0f};
    wallHits = wall->AddComponent<HitCounter>();

    // As the player launches it.
    root->SetLayer(kWeaponLayer);
    root->SetPosition({38.0f, 2.0f, 0.0f});
    auto* body = root->GetComponent<RigidBody>();
    body->collisionDetection = CollisionDetectionMode::Continuous;
    body->constraints = kFreezeRotationX | kFreezeRotationZ;
    body->mass = 3.0f;
    body->SetKinematic(false);
    body->SetVelocity({20.0f, 0.0f, 0.0f});
    root->GetComponent<Weapon>()->fired = true;
    breaker.fired = true;
  }

  GameObject* PiecesRoot() const {
    for (const auto& child : piecesParent->Children())
      if (child->ActiveSelf()) return child.get();
    return nullptr;
  }
  // Frames until the weapon hits the wall (it breaks or bounces there).
  bool FlyToWall() {
    for (int i = 0; i < 120; ++i) {
      rig.engine.Frame();
      if (wallHits->collisions > 0) return true;
    }
    return false;
  }
};

float Spread(GameObject& root) {
  glm::vec3 mean(0.0f);
  for (const auto& piece : root.Children()) mean += piece->Position();
  mean /= static_cast<float>(root.ChildCount());
  float spread = 0.0f;
  for (const auto& piece : root.Children()) spread += glm::distance(piece->Position(), mean);
  return spread / static_cast<float>(root.ChildCount());
}

TEST(WeaponFractureTest, BreaksOnEnemiesIntoPiecesThatFlyApartAndVanish) {
  ArmedThrow shot("Enemy");
  ASSERT_TRUE(shot.FlyToWall());
  shot.rig.Hold(1);
  EXPECT_FALSE(shot.weapon) << "the weapon is replaced by its pieces";
  GameObject* pieces = shot.PiecesRoot();
  ASSERT_NE(pieces, nullptr);
  Ref<GameObject> piecesRef(pieces);
  ASSERT_GE(pieces->ChildCount(), 1);
  EXPECT_LE(pieces->ChildCount(), 10);
  for (const auto& piece : pieces->Children()) {
    EXPECT_EQ(piece->Layer(), kWeaponLayer);
    ASSERT_NE(piece->GetComponent<RigidBody>(), nullptr);
  }
  const float before = Spread(*pieces);
  shot.rig.Hold(10);
  EXPECT_GT(Spread(*pieces), before + 0.5f) << "blown apart from the weapon's centre";
  shot.rig.Hold(46);  // 57 frames after the break: still there
  EXPECT_TRUE(piecesRef);
  shot.rig.Hold(6);
  EXPECT_FALSE(piecesRef) << "gone one second after the break";
}

TEST(WeaponFractureTest, StaysWholeOnAnythingButEnemies) {
  ArmedThrow shot("Untagged");
  ASSERT_TRUE(shot.FlyToWall());
  shot.rig.Hold(20);
  EXPECT_TRUE(shot.weapon);
  EXPECT_EQ(shot.PiecesRoot(), nullptr);
}

}  // namespace
}  // namespace ink::test
