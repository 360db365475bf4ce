/*
 * Runs an enemy as a small state machine: Update works only in WALK once activated, a close player
 * leads to FLY, a survived hit on a big enemy to SLIDING and back to WALK, and Stop or a
 * knock-down to IDLE. Init has to run before a death, because it gathers the limb bodies that
 * FallLimp releases. Hits enter through PopBaloon, which ends in PushBack or Kill. Kill takes the
 * body from the navigation agent, picks a death, reports to the wave and schedules the removal.
 */
#include "src/enemies/follow_player.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/animation/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/math/math.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/tween/material_tweens.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/player_control.hpp"

namespace ink::game {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kLeapAimHeight = 5.0f;
constexpr float kPushBackDistance = 5.0f;
constexpr float kPushBackSeconds = 0.7f;
constexpr float kTiltSeconds = 0.1f;
constexpr float kDeathFadeSeconds = 3.0f;
constexpr float kRemoveAfterDeathSeconds = 4.0f;

// Null when there is no manager or no player, so callers check before using it.
GameObject* PlayerObject() {
  PlayerControl* player = GameManager::PlayerControl();
  return player ? &player->GetGameObject() : nullptr;
}

}  // namespace

void FollowPlayer::VisitFields(FieldVisitor& v) {
  v("agent", agent);
  v("MinD", MinD, Range{0, 1e4});
  v("MaxD", MaxD, Range{0, 1e4});
  v("RadiusToPlayer", RadiusToPlayer, Range{0, 1e4});
  v("Id", Id);
  v("animator", animator);
  v("flySpeed", flySpeed);
  v("skin", skin);
  v("deathColor", deathColor);
  v("wind", wind);
  v("ps", ps);
  v("enemyType", enemyType);
  v("noOfHitsToKill", noOfHitsToKill, Range{0, 1e6});
  v("points", points, Range{0, 1e6});
  v("rigidbodyOnKill", rigidbodyOnKill);
  v("MaximumTImer", MaximumTImer, Range{0, 3600});
  v("Howclosetobetodie", Howclosetobetodie);
  v("onKnockedDownEvent", onKnockedDownEvent);
  v("onFallLimpEvent", onFallLimpEvent);
  v("onPushBackEvent", onPushBackEvent);
}

void FollowPlayer::Awake() {
  FindModelParts();
}

void FollowPlayer::FindModelParts() {
  // The model's own objects (its animator, its skinned body) cannot be named by the template
  // that places the model, so empty references are filled from below the enemy.
  if (!agent) agent = GetComponent<NavMeshAgent>();
  if (!animator) animator = GetGameObject().GetComponentInChildren<Animator>(true);
  if (!skin) skin = GetGameObject().GetComponentInChildren<SkinnedMeshRenderer>(true);
}

GameObject* FollowPlayer::Model() const {
  return GetGameObject().ChildCount() > 0 ? GetGameObject().GetChild(0) : nullptr;
}

void FollowPlayer::Init() {
  FindModelParts();
  rb = GetComponent<RigidBody>();
  mode_ = Mode::WALK;
  // A random interval per enemy spreads the path requests of a crowd over different frames.
  TimerToCheck = Rand().Range(0.0f, MaximumTImer);
  // The limbs are added to the model's bones when its ragdoll starts; the enemy is hidden before
  // that, so they are added now, with the bones still at rest.
  for (Ragdoll* ragdoll : GetGameObject().GetComponentsInChildren<Ragdoll>()) ragdoll->Build();

  colliders.clear();
  for (Collider* c : GetGameObject().GetComponentsInChildren<Collider>()) colliders.emplace_back(c);
  // Sized for the worst case, then filled from the front through k. With the enemy's own collider,
  // limb A, a collider without a body and limb B, the result is A, B, empty, empty, so FallLimp
  // finds a limb in front whenever there is one.
  rbs.assign(colliders.size(), Ref<RigidBody>());
  size_t k = 0;
  for (const Ref<Collider>& c : colliders) {
    // The enemy's own collider is left enabled here; FallLimp turns it off when the limbs take
    // over.
    if (&c->GetGameObject() == &GetGameObject()) continue;
    if (RigidBody* body = c->AttachedRigidbody()) {
      // Kinematic limbs follow the animation instead of falling until FallLimp releases them.
      body->SetKinematic(true);
      rbs[k++] = body;
    }
    c->SetEnabled(false);
  }
  if (animator) {
    animator->SetBool("Walk", false);
    if (enemyType == EnemyType::BIG) animator->SetFloat("State", 1.0f);
  }
}

void FollowPlayer::SetColor(const Color& color) {
  FindModelParts();
  if (!skin) return;
  skin->material()->SetMainColor(color);
}

void FollowPlayer::SetWave(Wave* wave) {
  wave_ = wave;
}

void FollowPlayer::Activate() {
  activated = true;
  GoForPlayer = true;
  if (agent) agent->isStopped = false;
  if (animator) {
    animator->SetBool("Walk", true);
    if (enemyType == EnemyType::BIG) animator->SetFloat("State", 1.0f);
  }
}

void FollowPlayer::Update() {
  if (mode_ != Mode::WALK || !activated) return;
  GoToPlayer();
  const GameObject* player = PlayerObject();
  if (!player) return;
  if (glm::distance(GetGameObject().Position(), player->Position()) < RadiusToPlayer) {
    // Leaving WALK makes later updates return early, so the leap is launched once and not steered
    // afterwards.
    mode_ = Mode::FLY;
    HitPlayer();
  }
}

void FollowPlayer::GoToPlayer() {
  // Time adds up until it exceeds the interval. With TimerToCheck at 0.5 and frames of 0.2
  // seconds, the sums are 0.2, 0.4 and 0.6, so the third frame refreshes the destination. The
  // timer restarts from zero even when no destination could be set.
  Timer += Time().deltaTime;
  if (Timer <= TimerToCheck) return;
  const GameObject* player = PlayerObject();
  if (player && agent && agent->Enabled() && !agent->isStopped)
    agent->SetDestination(player->Position());
  Timer = 0.0f;
}

void FollowPlayer::HitPlayer() {
  if (animator) animator->SetBool("Walk", false);
  if (agent) {
    agent->isStopped = true;
    // The agent is switched off before physics takes over, or both would try to place the same
    // object.
    agent->SetEnabled(false);
  }
  if (!rb) return;
  rb->SetKinematic(false);
  rb->useGravity = true;
  const GameObject* player = PlayerObject();
  if (!player) return;
  // The leap aims from the player's animated model if there is one, otherwise from the player's
  // root object.
  const Animator* model = player->GetComponentInChildren<Animator>();
  rb->SetVelocity(GetVelocity(model ? model->GetGameObject() : *player));
}

// Solves d = v * T + g * T * T / 2 for v: a flight time T is chosen first, and the launch velocity
// then follows from it. The result holds only if gravity alone acts on the body during the flight.
glm::vec3 FollowPlayer::GetVelocity(const GameObject& hoop) const {
  const glm::vec3 aim = hoop.Position() + kLeapAimHeight * kUp;
  const glm::vec3 d = aim - GetGameObject().Position();
  const glm::vec3 g = PhysicsWorld::Of(GetEngine()).settings.gravity;
  const float g2 = glm::dot(g, g);
  const float dd = glm::dot(d, d);
  // Without gravity no speed would ever do; a straight line at the aim point is the leap.
  if (g2 <= 0.0f) return d;
  float s = 1.0f;
  float b = s * s + glm::dot(d, g);
  float D = b * b - g2 * dd;
  // A negative D means that speed s cannot reach the aim point, so s grows by 0.1 until it can.
  // Once D is not negative, b is not negative either, which keeps the square roots below real.
  while (D < 0.0f) {
    s += 0.1f;
    b = s * s + glm::dot(d, g);
    D = b * b - g2 * dd;
  }
  // tMax is the longest flight at speed s, the high arc, and tLow the flight time that needs the
  // least launch speed. For d = (3, 4, 0) and g = (0, -10, 0), s stops near 9.5, tMax is about
  // 1.05 and tLow is 1. T is then about 1.03 and the velocity about (2.9, 9.0, 0).
  const float tMax = std::sqrt(2.0f * (b + std::sqrt(D)) / g2);
  const float tLow = std::sqrt(std::sqrt(4.0f * dd / g2));
  const float T = (tMax + tLow) / 2.0f;
  if (T <= 0.0f) return glm::vec3(0.0f);
  return d / T - g * T / 2.0f;
}

void FollowPlayer::Stop() {
  if (agent) agent->isStopped = true;
  if (animator) animator->SetBool("Walk", false);
  mode_ = Mode::IDLE;
}

void FollowPlayer::AddID(int ID) {
  if (ID == Id) GoForPlayer = true;
}

void FollowPlayer::PopBaloon(int hitId) {
  hitId_ = hitId;
  // Hits on a dead enemy or during a slide cost nothing, so Kill is reached once through here. A
  // big enemy with 3 hits slides at 2 and at 1 left and dies at 0.
  if (noOfHitsToKill < 1 || mode_ == Mode::SLIDING) return;
  --noOfHitsToKill;
  if (noOfHitsToKill <= 0) {
    Kill();
    return;
  }
  if (enemyType == EnemyType::BIG) PushBack();
}

void FollowPlayer::PushBack() {
  GameObject& self = GetGameObject();
  const glm::vec3 from = self.Position();
  const glm::vec3 forward = SafeNormalize(self.Forward());
  mode_ = Mode::SLIDING;
  if (agent) agent->isStopped = true;
  // Only the model child tilts; the root keeps its rotation, and with it the forward direction
  // used for movement.
  if (GameObject* model = Model()) DOLocalRotate(*model, {60.0f, 0.0f, 0.0f}, kTiltSeconds);
  // The tween can outlive the enemy, so the callback holds a reference it can test instead of a
  // raw pointer.
  Ref<FollowPlayer> me(this);
  // Runs even after the player's death: the enemy is then back in WALK, free to walk.
  DOMove(self, from - kPushBackDistance * forward, kPushBackSeconds)
      .SetEase(Ease::Flash)
      .OnComplete([me] {
        if (!me) return;
        if (GameObject* model = me->Model()) DOLocalRotate(*model, glm::vec3(0.0f), kTiltSeconds);
        if (me->agent) me->agent->isStopped = false;
        me->mode_ = Mode::WALK;
      });
  onPushBackEvent.Invoke();
}

void FollowPlayer::Kill() {
  hit_ = true;
  // The body no longer walks: it leaves the crowd, which would otherwise keep steering around
  // it and placing it while its limbs fall.
  if (agent) {
    agent->isStopped = true;
    agent->SetEnabled(false);
  }
  if (skin) {
    skin->material();  // the fade runs on this enemy's own material
    DOColor(GetEngine(), skin->sharedMaterial, deathColor, kDeathFadeSeconds)
        .SetTarget(&GetGameObject());
  }
  const GameObject* player = PlayerObject();
  const glm::vec3 away =
      player ? SafeNormalize(GetGameObject().Position() - player->Position()) : glm::vec3(0.0f);
  // Negated before the test: starting from 1, the first death of the run gives -1 and knocks down,
  // the second gives 1 and goes limp.
  alternateKillMode = -alternateKillMode;
  if (alternateKillMode == 1) {
    FallLimp(away);
    onFallLimpEvent.Invoke();
  } else {
    KnockDown();
    onKnockedDownEvent.Invoke();
  }
  // The wave reads hitId_ for its combo, which is why PopBaloon stores the number before it can
  // call Kill.
  if (Wave* owner = wave_.Get()) owner->EnemyKilled(this);
  GetScene().Destroy(&GetGameObject(), kRemoveAfterDeathSeconds);
}

void FollowPlayer::FallLimp(const glm::vec3& away) {
  // Without controller and avatar the animator no longer poses the bones, which would work against
  // the falling limbs.
  if (animator) {
    animator->RemoveController();
    animator->RemoveAvatar();
  }
  for (const Ref<RigidBody>& body : rbs) {
    if (!body) continue;
    Collider* limb = body->GetComponent<Collider>();
    if (!limb) continue;
    limb->SetEnabled(true);
    body->SetKinematic(false);
    // Each limb starts from rest, so the motion comes from gravity and from the impulse given to
    // the first limb below.
    body->SetVelocity(glm::vec3(0.0f));
    body->WakeUp();
  }
  if (!rbs.empty() && rbs.front()) {
    RigidBody& thrown = *rbs.front();
    thrown.maxAngularVelocity = 15.0f;
    const float lift = Rand().Range(0.0f, 20.0f);
    // Zero to 20 upwards plus 30 away from the player; with no player, away is zero and only the
    // lift remains.
    thrown.AddForce(kUp * lift + away * 30.0f, ForceMode::Impulse);
    const glm::vec3 torque(static_cast<float>(Rand().Range(-45, 45)),
                           static_cast<float>(Rand().Range(-45, 45)),
                           static_cast<float>(Rand().Range(-45, 45)));
    thrown.AddTorque(torque, ForceMode::Impulse);
  }
  if (auto* own = GetComponent<Collider>()) own->SetEnabled(false);
}

void FollowPlayer::KnockDown() {
  mode_ = Mode::IDLE;
  if (animator) animator->SetBool("Walk", false);
  GameObject& self = GetGameObject();
  const glm::vec3 from = self.Position();
  const glm::vec3 forward = SafeNormalize(self.Forward());
  if (agent) {
    agent->isStopped = true;
    agent->SetEnabled(false);
  }
  if (GameObject* model = Model()) DOLocalRotate(*model, {80.0f, 0.0f, 0.0f}, kTiltSeconds);
  if (!rb) return;
  rb->SetKinematic(false);
  rb->useGravity = true;
  // With rotation frozen the root stays upright while it flies; the fall is shown by the model's
  // tilt alone.
  rb->constraints = kFreezeRotation;
  // The root has not moved since from was read, so this is the unit vector opposite to forward.
  // The launch is thus 5 up and 10 backwards.
  const glm::vec3 back = SafeNormalize((from - kPushBackDistance * forward) - self.Position());
  rb->SetVelocity(kUp * 5.0f + back * 10.0f);
}

float FollowPlayer::DistaceFromGun(const glm::vec3& gun) const {
  return glm::distance(gun, GetGameObject().Position());
}

glm::vec3 FollowPlayer::TakeRandomPart(const glm::vec3& FromWhere) {
  // With the default MinD of 1 and MaxD of 5, the search radius lies between 1 and 15.
  const float distance = Rand().Range(MinD, MaxD + 10.0f);
  NavMeshHit sample;
  NavMesh::SamplePosition(GetScene(), FromWhere, distance, sample);
  return sample.position;
}

void FollowPlayer::ResetMap() {
  GetEngine().LoadScene("Main");
}

}  // namespace ink::game
