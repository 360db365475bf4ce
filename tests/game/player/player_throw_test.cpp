// The throw: what leaves the hand at the release frame (one body, or three for a large
// weapon), how each launched body is set up, the throw count, the life of thrown weapons, the
// combo label's fade, and the holders Slot and Seat.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/geometry/fracture_on_collision.hpp"
#include "engine/geometry/pre_fractured_geometry.hpp"
#include "engine/math/math.hpp"
#include "player_scene.hpp"
#include "src/player/slot.hpp"

namespace ink::test {
namespace {

// The expected velocities are a unit aim times this number, while the bodies' mass is 3, so it
// stands for a speed and not for an impulse to be divided by mass.
constexpr float kForce = 50.0f;

// A weapon that is merely readied has fired still false, so this finds the bodies already in
// flight. The pointers are plain ones: a test that runs frames afterwards has to wrap them in Ref
// first, because thrown weapons get destroyed.
std::vector<GameObject*> Launched(Scene& scene) {
  std::vector<GameObject*> out;
  for (Weapon* w : scene.FindObjectsOfType<Weapon>())
    if (w->fired) out.push_back(&w->GetGameObject());
  return out;
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The template is set before a weapon is readied, since that is when the weapon gets its pieces.
// Init has already run here, so a test must not call it again: a second call would add a second
// listener and one release would be handled twice.
struct Throwing : PlayerRange {
  Throwing() {
    player->prefractureTemplate = PiecesTemplate();
    player->Init();
  }
  // The release frame of the throw clip.
  void Release() { hand->OnThrowComplete(); }
};

TEST(PlayerThrow, ALargeWeaponFliesAsThreeAndEveryBodyIsSetUpForFlight) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float halfSize;
    size_t bodies;
  };
  // The limit is strict: 3.7 still flies as one body and 3.71 as three. Not-a-number compares
  // false with any limit, so it must end up on the single-body side.
  for (const Case c : {Case{3.7f, 1}, Case{3.71f, 3}, Case{nan, 1}}) {
    SCOPED_TRACE(c.halfSize);
    Throwing r;
    GameObject* held = r.Ready(c.halfSize);
    // The aim is a unit vector, so the launch speed is kForce alone: (1, 0.2, 1) becomes about
    // (0.70, 0.14, 0.70), and the velocity about (35, 7, 35).
    const glm::vec3 aim = glm::normalize(glm::vec3(1.0f, 0.2f, 1.0f));
    r.player->hitDirection = aim;
    r.Release();
    const std::vector<GameObject*> bodies = Launched(r.scene);
    ASSERT_EQ(bodies.size(), c.bodies);
    std::vector<glm::vec3> expected{aim * kForce};
    if (c.bodies == 3) {
      // The two extra bodies fan out around the z axis, which leaves z as it is: (35, 7, 35) turns
      // into about (19.8, 29.7, 35) and (29.7, -19.8, 35).
      expected.push_back(EulerToQuat({0.0f, 0.0f, 45.0f}) * aim * kForce);
      expected.push_back(EulerToQuat({0.0f, 0.0f, -45.0f}) * aim * kForce);
    }
    for (GameObject* body : bodies) {
      EXPECT_EQ(body->Parent(), nullptr);
      EXPECT_EQ(body->Layer(), kWeaponLayer);
      auto* rb = body->GetComponent<RigidBody>();
      EXPECT_FALSE(rb->isKinematic);
      EXPECT_FLOAT_EQ(rb->mass, 3.0f);
      EXPECT_EQ(rb->collisionDetection, CollisionDetectionMode::Continuous);
      EXPECT_EQ(rb->constraints, kFreezeRotationX | kFreezeRotationZ);
      EXPECT_TRUE(body->GetComponent<FractureOnCollision>()->fired);
      EXPECT_EQ(body->GetComponent<Weapon>()->enemyLayer, LayerMask::Of(kEnemyLayer));
      const glm::vec3 v = rb->Velocity();
      // The search order of the scene does not tell which body is the original and which a copy,
      // so a velocity may match any expected direction.
      const bool matches = std::any_of(expected.begin(), expected.end(), [&](const glm::vec3& e) {
        return glm::distance(v, e) < 1e-3f;
      });
      EXPECT_TRUE(matches) << v.x << " " << v.y << " " << v.z;
    }
    EXPECT_EQ(held->Parent(), nullptr);
    EXPECT_EQ(r.player->state, PlayerControl::State::SEARCH);
    EXPECT_FALSE(r.hand->throwing);
  }
}

TEST(PlayerThrow, TheThrowCountRisesOncePerThrowAndNotForAnEmptyHand) {
  Throwing r;
  r.Release();  // nothing held
  EXPECT_EQ(r.player->hitId(), 0);
  for (int i = 0; i < 2; ++i) {
    // Half size 4 is above the 3.7 limit, so one throw launches three bodies. Two throws leave six
    // bodies but raise the count by two, as it counts throws.
    r.Ready(4.0f);
    r.player->hitDirection = {0.0f, 0.0f, 1.0f};
    r.Release();
  }
  EXPECT_EQ(r.player->hitId(), 2);
  EXPECT_EQ(Launched(r.scene).size(), 6u);
}

TEST(PlayerThrow, ThrownWeaponsLastThreeSecondsUnlessTheNextWeaponComesFirst) {
  Throwing r;
  const float dt = r.engine.Time().deltaTime;
  GameObject* first = r.Ready(4.0f);
  r.player->hitDirection = {1.0f, 0.0f, 0.0f};
  r.Release();
  // Ref turns false once its object is destroyed, which lets the checks below ask about objects
  // that may be gone.
  std::vector<Ref<GameObject>> copies;
  for (GameObject* body : Launched(r.scene))
    if (body != first) copies.emplace_back(body);
  ASSERT_EQ(copies.size(), 2u);
  Ref<GameObject> flying(first);
  // The pieces holder is looked up now, because after the weapon is destroyed there is no
  // component left to ask for it.
  Ref<GameObject> firstPieces(first->GetComponent<PreFracturedGeometry>()->piecesParent.Get());
  ASSERT_TRUE(firstPieces);

  r.engine.RunFrames(static_cast<int>(1.0f / dt));
  GameObject* second = r.Ready();
  r.engine.Frame();
  EXPECT_FALSE(flying);       // removed at once
  EXPECT_FALSE(firstPieces);  // its pieces holder with it, so the scene does not grow
  // The next weapon removes the original body alone; the two copies live out their own time.
  for (const auto& copy : copies) EXPECT_TRUE(copy);
  Ref<GameObject> held(second);

  r.engine.RunFrames(static_cast<int>(1.85f / dt));  // 2.9 s after the throw
  for (const auto& copy : copies) EXPECT_TRUE(copy);
  // About 1 s, one frame and 1.85 s have passed, 2.87 s in all. Another 0.2 s makes 3.07 s, so the
  // two checks enclose the three-second limit.
  r.engine.RunFrames(static_cast<int>(0.2f / dt));
  for (const auto& copy : copies) EXPECT_FALSE(copy);
  EXPECT_TRUE(held);  // a readied weapon stays until thrown or replaced
}

TEST(PlayerThrow, NoUndefinedVelocityReachesThePhysicsWorld) {
  Throwing r;
  // An enemy standing on the hand gives no direction: the last one (none yet) is kept.
  FollowPlayer* enemy = r.AddEnemy(r.holder->Position());
  r.Ready();
  r.engine.Frame();
  // Normalizing the zero vector between hand and enemy would give not-a-number here.
  EXPECT_TRUE(Finite(r.player->hitDirection));
  enemy->GetGameObject().SetActive(false);

  r.player->hitDirection = glm::vec3(std::numeric_limits<float>::quiet_NaN());
  // Taken before the release, while the weapon readied above is the one to be thrown.
  GameObject* weapon = &r.scene.FindObjectsOfType<Weapon>().front()->GetGameObject();
  r.Release();
  EXPECT_TRUE(Finite(weapon->GetComponent<RigidBody>()->Velocity()));
  // An undefined velocity would spread to the position as soon as physics steps, so a few frames
  // are run before the position is checked.
  r.engine.RunFrames(5);
  EXPECT_TRUE(Finite(weapon->Position()));
}

TEST(PlayerThrow, TheComboLabelFadesThreeSecondsAfterAThrowOverAKillShownMeanwhile) {
  Throwing r;
  GameObject* label = r.scene.CreateObject("Combo");
  r.player->comboTxt = label->AddComponent<Text>();
  // The fade works on the alpha of the group that sits on the same object as the text, not on the
  // text's own color.
  auto* group = label->AddComponent<CanvasGroup>();
  group->alpha = 1.0f;
  const float dt = r.engine.Time().deltaTime;

  r.Ready();
  r.Release();
  r.engine.RunFrames(static_cast<int>(2.9f / dt));
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  r.engine.RunFrames(static_cast<int>(0.3f / dt));  // 3.2 s: a kill shows the label again
  group->alpha = 1.0f;
  // The fade is still running at 3.2 s, so it overwrites the alpha of 1 set by hand and ends at 0.
  // Had it finished earlier, the label would have stayed visible.
  r.engine.RunFrames(static_cast<int>(0.15f / dt));  // 3.35 s
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST(PlayerSlot, HoldsOneWeaponAtARandomTiltAndGivesItBack) {
  PlayerRange r;
  auto* slot = r.scene.CreateObject("Slot")->AddComponent<Slot>();
  slot->GetGameObject().SetPosition({2.0f, 1.0f, 0.0f});
  EXPECT_TRUE(slot->available());
  EXPECT_EQ(slot->Take(), nullptr);  // empty: nothing, and still free
  EXPECT_TRUE(slot->available());

  GameObject* weapon = r.MakeWeapon();
  slot->Put(weapon);
  EXPECT_FALSE(slot->available());
  EXPECT_EQ(weapon->Parent(), &slot->GetGameObject());
  // The local position is zero although the slot stands at (2, 1, 0): the weapon sits exactly on
  // the slot.
  EXPECT_EQ(weapon->LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(slot->Take(), weapon);
  // Whether the slot is free must be read from available(), since weapon() stays non-null after
  // the weapon has been taken.
  EXPECT_TRUE(slot->available());
  EXPECT_EQ(slot->weapon(), weapon);  // remembered after it was taken
}

}  // namespace
}  // namespace ink::test
