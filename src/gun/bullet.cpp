#include "src/gun/bullet.hpp"

#include "engine/core/time.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigid_body.hpp"
#include "src/enemies/follow_player.hpp"

namespace ink::game {

void Bullet::VisitFields(FieldVisitor& v) {
  v("rb", rb);
  v("buleltHitEvent", buleltHitEvent);
  v("lifeTime", lifeTime, Range{0, 3600});
}

void Bullet::DoIt(const glm::vec3& direction, float speed) {
  dir = direction;
  BulletForce = speed;
  GetGameObject().SetRotation(LookRotation(direction));
  fired_ = true;
}

void Bullet::ResetBullet() {
  elapsedTime = 0.0f;
  fired_ = false;
}

void Bullet::FixedUpdate() {
  if (!fired_) return;
  if (rb) rb->SetVelocity(dir * BulletForce);
  elapsedTime += Time().fixedDeltaTime;
  // Raised again every step until someone resets the bullet; its gun does so on the first.
  if (elapsedTime > lifeTime) buleltHitEvent.Invoke(this);
}

void Bullet::OnCollisionEnter(const Collision& collision) {
  // A bullet back in the pool has done its work; a late contact must not hand it back twice.
  if (!fired_ || !collision.collider) return;
  GameObject& other = collision.collider->GetGameObject();
  // Only an enemy's own collider counts: its limbs carry no enemy, and anything else is just in
  // the way (the next step puts the bullet's speed back).
  FollowPlayer* enemy = other.GetComponent<FollowPlayer>();
  if (!enemy) return;
  enemy->PopBaloon(hitId);
  buleltHitEvent.Invoke(this);
}

}  // namespace ink::game
