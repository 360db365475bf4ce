#pragma once
// One pooled bullet: it flies straight at a fixed speed for a short lifetime and, when it touches
// an enemy's own collider, hits that enemy. Either way it then raises buleltHitEvent so that its
// gun takes it back.

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"

namespace ink {
class RigidBody;
}  // namespace ink

namespace ink::game {

class Bullet;
class Gun;

using BuleltHitEvent = Event<Bullet*>;

class Bullet : public Component {
 public:
  Ref<RigidBody> rb;  // not pulled by gravity: only its velocity is set
  glm::vec3 dir{0.0f};
  float BulletForce = 0.0f;
  BuleltHitEvent buleltHitEvent;
  float lifeTime = 0.5f;
  float elapsedTime = 0.0f;
  Ref<Gun> gun;
  // The number the enemy it hits keeps as the hit that touched it last (see Gun::RealShot).
  int hitId = 0;

  void VisitFields(FieldVisitor& v) override;

  bool fired() const { return fired_; }

  // Launches the bullet along `direction` at `speed` units per second, facing where it flies.
  void DoIt(const glm::vec3& direction, float speed);
  // Ready to be fired again.
  void ResetBullet();

  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  bool fired_ = false;
};

}  // namespace ink::game
