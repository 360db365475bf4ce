#pragma once
// An enemy of a wave. It stands hidden until its row starts it, then walks the navigation mesh
// toward the player, leaps at the player when close, and dies from the hits of thrown weapons
// (knocked down or limp, alternately over the whole run). It remembers the throw that touched
// it last, which its wave compares to count combos.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/math/color.hpp"

namespace ink {
class Animator;
class Collider;
class NavMeshAgent;
class ParticleSystem;
class RigidBody;
class SkinnedMeshRenderer;
}  // namespace ink

namespace ink::game {

class Wave;

class FollowPlayer : public Component {
 public:
  enum class Mode { WALK = 0, FLY = 1, IDLE = 2, SLIDING = 3 };
  INK_NESTED_ENUM_NAMES(Mode, "WALK", "FLY", "IDLE", "SLIDING")
  enum class EnemyType { SMALL = 0, BIG = 1 };
  INK_NESTED_ENUM_NAMES(EnemyType, "SMALL", "BIG")

  Ref<NavMeshAgent> agent;  // left empty: the agent on the enemy's own object
  float MinD = 1.0f;
  float MaxD = 5.0f;
  float RadiusToPlayer = 3.0f;  // leaps when strictly closer than this to the player
  bool GoForPlayer = false;
  int Id = 0;
  Ref<Animator> animator;  // left empty: the first animator below the enemy (its model)
  bool seenByPlayer = false;
  Ref<RigidBody> rb;
  float flySpeed = 2.0f;
  Ref<SkinnedMeshRenderer> skin;  // left empty: the model's skinned body
  Color deathColor = Color::Black();
  glm::vec3 wind{0.0f};
  Ref<ParticleSystem> ps;
  bool activated = false;
  std::vector<Ref<Collider>> colliders;
  std::vector<Ref<RigidBody>> rbs;  // the limb bodies first, in collider order; the rest empty
  EnemyType enemyType = EnemyType::SMALL;
  int noOfHitsToKill = 1;
  int points = 5;
  bool rigidbodyOnKill = false;
  // Which death comes next, for the whole run: each death negates it, 1 then means limp.
  static inline int alternateKillMode = 1;
  float TimerToCheck = 0.0f;
  float Timer = 0.0f;
  float MaximumTImer = 1.0f;
  float Howclosetobetodie = 0.0f;
  RoutineHandle flyCor;
  // Raised for content (sounds); the game itself does not listen.
  Event<> onKnockedDownEvent;  // killed, falling over backwards
  Event<> onFallLimpEvent;     // killed, gone limp as a ragdoll
  Event<> onPushBackEvent;     // a big enemy hit but not killed, sliding back

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  Wave* wave() const { return wave_.Get(); }
  Mode mode() const { return mode_; }
  int hitId() const { return hitId_; }
  bool hit() const { return hit_; }
  int Points() const { return points; }

  // Level load, before the enemy is hidden: bodies, colliders, refresh interval, animation.
  void Init();
  // Sets the main colour of the skin's own material.
  void SetColor(const Color& color);
  void SetWave(Wave* wave);
  // Its row has started: walk (the destination comes with the first refresh).
  void Activate();
  // The player has died: stand still.
  void Stop();
  void AddID(int ID);
  // A hit by the throw numbered hitId; the number is kept first, whether or not the hit counts.
  void PopBaloon(int hitId);
  void Kill();
  float DistaceFromGun(const glm::vec3& gun) const;
  // The navigable point nearest to FromWhere within a random distance, found or not.
  glm::vec3 TakeRandomPart(const glm::vec3& FromWhere);
  // Reloads the game scene.
  void ResetMap();
  // Launch velocity of a leap that passes 5 units above `hoop`.
  glm::vec3 GetVelocity(const GameObject& hoop) const;

 private:
  void GoToPlayer();
  void HitPlayer();
  void PushBack();
  void FallLimp(const glm::vec3& away);
  void KnockDown();
  void FindModelParts();
  GameObject* Model() const;

  Ref<Wave> wave_;
  Mode mode_ = Mode::WALK;
  int hitId_ = 0;
  bool hit_ = false;
};

}  // namespace ink::game
