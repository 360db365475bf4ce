#pragma once
// A gun a character carries: a pool of bullets made once when the gun first becomes active, a
// firing routine that shoots along the gun's forward direction every other physics step, and the
// hand target it gives the carrier's hand rig. Level content starts and stops the fire.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"

namespace ink {
class Collider;
}  // namespace ink

namespace ink::game {

class Bullet;
class MakeHandLookAtSomething;

// The component class, named apart from the gun's template field of the same name.
using BulletComponent = Bullet;

class Gun : public Component {
 public:
  // Gaps of more than this many seconds between shots: every other step at 0.02 s.
  static constexpr float kSecondsBetweenShots = 0.02f;

  bool LOR = true;  // the hand the gun drives: true the right (Tmin), false the left (TminL)
  RoutineHandle shootCor;
  int capacity = 200;
  float time = 0.0f;  // since the last shot
  Ref<MakeHandLookAtSomething> makeHand;
  Ref<GameObject> TheActualGun;   // its forward direction is where the gun fires
  Ref<GameObject> WhereTheFlash;  // the muzzle: bullets start at its position and rotation
  PrefabRef Bullet;
  float BulletSpeed = 50.0f;

  void VisitFields(FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  // Bullets waiting in the pool.
  int QueuedBullets() const { return queued_; }

  // Makes `capacity` bullets from the template, each inactive and waiting in the pool.
  void LoadBullets();
  // Starts the firing routine unless it runs already.
  void StartShooting();
  // Stops the firing routine; the gun is idle afterwards.
  void StopShooting();
  // Fires one bullet along `dir` (a direction of any non-zero length).
  void Shoot(const glm::vec3& dir);
  void RealShot(const glm::vec3& dir);
  // A bullet is done (it hit or its time is up): back into the pool.
  void OnHit(BulletComponent* bullet);
  // Points the gun's hand at `where`.
  void PointAt(GameObject* where);
  // Lets the gun's hand go.
  void Idle();
  void DoSomethingWithColliders(const std::vector<Collider*>& colliders);

 private:
  Routine NonStopShooting();
  void Enqueue(BulletComponent* bullet);
  BulletComponent* Dequeue();
  void SetHandTarget(GameObject* where);
  void WarnOnce(bool& warned, const std::string& text);

  // Shots are numbered apart from the player's throws (which count up from 1), so a kill by a
  // bullet never joins a throw's combo, nor another bullet's.
  static inline int lastShotId_ = 0;

  // The pool as a ring of fixed size: firing and returning never allocate.
  std::vector<Ref<BulletComponent>> ring_;
  std::vector<Ref<BulletComponent>> bullets_;  // all of them, in the pool or in flight
  int head_ = 0;
  int queued_ = 0;
  bool warnedTemplate_ = false;
  bool warnedGun_ = false;
  bool warnedDirection_ = false;
};

}  // namespace ink::game
