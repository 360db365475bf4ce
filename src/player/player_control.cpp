/*
 * Sets the player up and switches it between walking, standing and throwing. Awake finds the
 * model's parts, SetTarget gives the stopped agent its destination, and Init subscribes to the
 * builder and the hand, starts the search routine and lets the agent go. From then on the routine
 * calls Move, IdleInAttackMod and Attack, which act through the agent's isStopped flag, the
 * animator's pose and the fov1 object.
 */
#include "src/player/player_control.hpp"

#include "engine/animation/animator.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_format.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_system.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/hand.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace ink::game {

// Fields not listed, such as aimeDelay, cannot be set through the visitor and keep their defaults
// unless code changes them.
void PlayerControl::VisitFields(FieldVisitor& v) {
  v("anim", anim);
  v("onWeaponThrownEvent", onWeaponThrownEvent);
  v("onDeathEvent", onDeathEvent);
  v("enemylayer", enemylayer);
  v("coinLayer", coinLayer);
  v("weaponBuilder", weaponBuilder);
  v("weaponThrowFoce", weaponThrowFoce, Range{0, 1e5});
  v("weaponHolder", weaponHolder);
  v("hand", hand);
  v("target", target);
  v("shootingRadius", shootingRadius, Range{0, 1e4});
  v("goalModelHeight", goalModelHeight, Range{-1e3, 1e3});
  v("fractureTemplate", fractureTemplate);
  v("fov1", fov1);
  v("comboTxt", comboTxt);
  v("zoneClearedImg", zoneClearedImg);
  v("progressSlider", progressSlider);
  v("coinFinalTarget", coinFinalTarget);
  v("pointsTxt", pointsTxt);
  v("hat", hat);
  v("prefractureTemplate", prefractureTemplate);
}

void PlayerControl::Awake() {
  hitId_ = 0;
  // The copies of a large weapon leave the hand at one place: thrown weapons and their pieces
  // pass through each other instead of knocking each other apart.
  if (const int weaponLayer = GetEngine().Layers().NameToLayer("Weapon"); weaponLayer >= 0)
    PhysicsWorld::Of(GetEngine()).IgnoreLayerCollision(weaponLayer, weaponLayer);
  FindModelParts();
  if (fov1) fov1->SetActive(false);
  agent = GetComponent<NavMeshAgent>();
}

void PlayerControl::FindModelParts() {
  // The hat and the weapon holder are nodes of the character's model. Content can only name
  // objects it writes itself, not the ones a model instance creates, so the scene leaves these
  // fields empty and the model's nodes are looked up here.
  if (!hat) {
    if (GameObject* node = GetGameObject().FindDescendant("Hat"))
      hat = node->GetComponent<MeshRenderer>();
  }
  if (!weaponHolder) weaponHolder = GetGameObject().FindDescendant("WeaponHolder");
}

void PlayerControl::Init() {
  Ref<PlayerControl> self(this);
  gunActvated = true;
  agent = GetComponent<NavMeshAgent>();
  if (WeaponBuilder* builder = weaponBuilder.Get()) {
    // Subscribed before InitWeaponBuilder, so that a weapon readied during the builder's start is
    // not missed. The Ref turns the call into a no-op once the player is gone.
    builder->onWeaponReadyEvent.AddListener([self](GameObject* readied) {
      if (self) self->OnWeaponReady(readied);
    });
    builder->InitWeaponBuilder();
  }
  // The handle is kept because OnTriggerEnter stops the routine at the goal and on a deadly touch.
  enemySearchCor = StartRoutine(SearchForEnemy());
  if (Hand* relay = hand.Get()) {
    relay->onThrowCompleteEvent.AddListener([self] {
      if (self) self->OnThrowComplete();
    });
  }
  if (agent) agent->isStopped = false;
}

void PlayerControl::SetTarget(GameObject* newTarget) {
  target = newTarget;
  // Fetched again so that the destination also reaches the agent when this runs before Awake.
  agent = GetComponent<NavMeshAgent>();
  if (agent) agent->isStopped = true;
  if (target) {
    targetPosition = target->Position();
    if (agent) agent->SetDestination(targetPosition);
  }
  SetPose(kPoseRun);
}

void PlayerControl::SetHatColor(const Color& color, const Color& shaded) {
  // Repeated here so that colouring works before Awake; parts already found are kept.
  FindModelParts();
  if (!hat) return;
  Material* own = hat->material();
  own->SetColor("_Color", color);
  own->SetColor("_ColorDim", shaded);
}

void PlayerControl::SetPose(float pose) {
  if (Animator* controller = anim.Get()) controller->SetFloat("State", pose);
}

// A missing holder counts as 0. Move, for example, picks pose 2.0 for 0 or 1 child and 1.0 from 2
// children up.
int PlayerControl::HolderChildCount() const {
  const GameObject* holder = weaponHolder.Get();
  return holder ? holder->ChildCount() : 0;
}

void PlayerControl::Move() {
  // SearchPass hands targetPosition to the agent, so a goal that moves is followed; if the target
  // is gone, its last position stays in use.
  if (target) targetPosition = target->Position();
  if (agent) agent->isStopped = false;
  // Two children, not one: the holder's own count decides the pose here.
  SetPose(HolderChildCount() < 2 ? kPoseRun : kPoseHold);
  if (fov1) fov1->SetActive(false);
}

void PlayerControl::IdleInAttackMod() {
  // From the next pass on, SearchPass runs AttackPass instead of looking for a wave to stop at.
  state = State::ATTACK;
  if (agent) agent->isStopped = true;
  SetPose(HolderChildCount() < 2 ? kPoseStand : kPoseHold);
  if (fov1) fov1->SetActive(true);
}

// Only starts the clip; the weapon leaves the hand later, in OnThrowComplete. Clearing the timer
// makes the next throw aim for the full aimeDelay again: at 0.5 s and frames of 0.125 s, that
// takes four passes.
void PlayerControl::Attack() {
  SetPose(HolderChildCount() < 2 ? kPoseStand : kPoseHold);
  if (Hand* relay = hand.Get()) relay->Throw();
  aimTimeElapsed = 0.0f;
}

void PlayerControl::FaceCamera() {
  if (Animator* controller = anim.Get())
    DOLocalRotate(controller->GetGameObject(), {0.0f, 180.0f, 0.0f}, 0.5f, RotateMode::Fast);
}

void PlayerControl::EnableFov1(bool enable) {
  if (fov1) fov1->SetActive(enable);
}

void PlayerControl::RegisterWavesCallbacks(const std::vector<Ref<Wave>>& waves) {
  // Waves may outlive the player, so the listeners hold a Ref and test it. Call this once per set
  // of waves: a second subscription would count each kill and its points twice.
  Ref<PlayerControl> self(this);
  for (const Ref<Wave>& wave : waves) {
    if (!wave) continue;
    wave->onWaveActivateEvent.AddListener([self] {
      if (self) self->OnWaveActivated();
    });
    wave->onWaveCompleteEvent.AddListener([self] {
      if (self) self->OnWaveComplete();
    });
    wave->onEnemyKilledEvent.AddListener([self](int comboCount, FollowPlayer* enemy) {
      if (self) self->OnEnemyKilled(comboCount, enemy);
    });
  }
}

}  // namespace ink::game
