// Readying and launching weapons: a finished weapon goes into the hand, armed to break, and at
// the throw clip's release frame it leaves the hand as a free body (with two more copies when
// it is large), straight at the enemy chosen while aiming.

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/animation/animator.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/geometry/fracture_on_collision.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/canvas_tweens.hpp"
#include "engine/tween/tween_system.hpp"
#include "src/player/player_control.hpp"
#include "src/weapon/weapon.hpp"
#include "src/weapon/weapon_builder.hpp"
#include "src/weapon/weapon_fracture.hpp"

namespace ink::game {

namespace {

constexpr float kThrownMass = 3.0f;
constexpr float kThrownLifetime = 3.0f;
// A weapon whose bounds' half size is longer than this flies as three.
constexpr float kSplitHalfSize = 3.7f;
constexpr float kSplitAngle = 45.0f;
constexpr float kComboHideDelay = 3.0f;
constexpr float kComboFadeSeconds = 0.3f;
constexpr int kFreeSpin = kFreezeRotationX | kFreezeRotationZ;

// Half size of the weapon's drawn bounds; 0 when it has no renderer or no sound bounds.
float HalfSizeOf(const GameObject& weapon) {
  const auto* renderer = weapon.GetComponent<MeshRenderer>();
  if (!renderer) return 0.0f;
  const float length = glm::length(renderer->GetBounds().extents);
  return std::isfinite(length) ? length : 0.0f;
}

bool IsFinite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void Arm(GameObject& thrown) {
  if (auto* w = thrown.GetComponent<Weapon>()) w->fired = true;
  if (auto* breaker = thrown.GetComponent<FractureOnCollision>()) breaker->fired = true;
}

}  // namespace

void PlayerControl::OnWeaponReady(GameObject* readied) {
  if (GameObject* previous = weapon.Get()) GetScene().Destroy(previous);
  weapon = readied;
  GameObject* holder = weaponHolder.Get();
  // A weapon readied before and never thrown.
  if (holder && holder->ChildCount() > 0) GetScene().Destroy(holder->GetChild(0));
  if (!readied) return;

  ReleasePiecesHolder();
  if (prefractureTemplate) {
    GameObject* pieces = GetScene().Instantiate(*prefractureTemplate);
    piecesHolder_ = pieces;
    MakeWeaponBreakable(*readied, *pieces, fractureTemplate);
  } else {
    GetEngine().GetLog().Warning(
        "PlayerControl: no prefractureTemplate, the readied weapon cannot break");
  }
  if (auto* w = readied->GetComponent<Weapon>()) w->enemyLayer = enemylayer;

  if (holder) {
    readied->SetParent(holder, true);
    readied->SetActive(true);
    readied->SetPosition(holder->Position());
  }
  state = State::ATTACK;
  SetPose(kPoseHold);
  if (WeaponBuilder* builder = weaponBuilder.Get()) {
    builder->EnableLineRenderer(false);
    builder->ResetLineRenderer();
  }
}

void PlayerControl::ReleasePiecesHolder() {
  // Every readied weapon brings a pieces holder; without this the scene would keep one per
  // weapon drawn. Like the previous weapon itself, its holder goes when the next weapon comes
  // (a copy still flying that breaks later cuts a holder of its own).
  if (GameObject* previous = piecesHolder_.Get()) GetScene().Destroy(previous);
  piecesHolder_.Reset();
}

void PlayerControl::OnThrowComplete() {
  GameObject* holder = weaponHolder.Get();
  if (!holder || holder->ChildCount() == 0) return;
  ++hitId_;
  ++turn;
  Weapon* heldWeapon = holder->GetComponentInChildren<Weapon>();
  if (heldWeapon) {
    GameObject& held = heldWeapon->GetGameObject();
    const int weaponLayer = GetEngine().Layers().NameToLayer("Weapon");
    if (weaponLayer >= 0) held.SetLayer(weaponLayer);
    if (HalfSizeOf(held) > kSplitHalfSize) {
      LaunchCopy(held, kSplitAngle);
      LaunchCopy(held, -kSplitAngle);
    }
    Launch(held, hitDirection * weaponThrowFoce);
    Arm(held);
    AutoDestroyWeapon(held);
    onWeaponThrownEvent.Invoke();
  }
  if (WeaponBuilder* builder = weaponBuilder.Get()) builder->EnableLineRenderer(true);
  if (fov1) fov1->SetActive(false);
  state = State::SEARCH;
  FadeComboLabel();
}

void PlayerControl::LaunchCopy(GameObject& held, float angle) {
  GameObject* copy = GetScene().Instantiate(held, held.Parent());
  if (auto* w = copy->GetComponent<Weapon>()) w->enemyLayer = enemylayer;
  copy->SetLayer(held.Layer());
  copy->SetLocalPosition(held.LocalPosition());
  const glm::vec3 turned = EulerToQuat({0.0f, 0.0f, angle}) * hitDirection;
  Launch(*copy, turned * weaponThrowFoce);
  Arm(*copy);
  AutoDestroyWeapon(*copy);
}

void PlayerControl::Launch(GameObject& body, const glm::vec3& velocity) {
  auto* rb = body.GetComponent<RigidBody>();
  body.SetParent(nullptr, true);
  if (!rb) return;
  rb->collisionDetection = CollisionDetectionMode::Continuous;
  rb->constraints = kFreeSpin;
  rb->SetMass(kThrownMass);
  rb->SetKinematic(false);
  // A direction never aimed, or broken, must not reach the physics world.
  rb->SetVelocity(IsFinite(velocity) ? velocity : glm::vec3(0.0f));
}

void PlayerControl::AutoDestroyWeapon(GameObject& thrown) {
  GetScene().Destroy(&thrown, kThrownLifetime);
}

void PlayerControl::FadeComboLabel() {
  Text* label = comboTxt.Get();
  if (!label) return;
  KillTweensOf(label);
  if (auto* group = label->GetComponent<CanvasGroup>())
    DOFade(*group, 0.0f, kComboFadeSeconds).SetDelay(kComboHideDelay);
}

}  // namespace ink::game
