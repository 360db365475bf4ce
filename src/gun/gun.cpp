#include "src/gun/gun.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "src/gun/bullet.hpp"
#include "src/gun/make_hand_look_at_something.hpp"

namespace ink::game {

void Gun::VisitFields(FieldVisitor& v) {
  v("LOR", LOR);
  v("capacity", capacity, Range{0, 100000});
  v("makeHand", makeHand);
  v("TheActualGun", TheActualGun);
  v("WhereTheFlash", WhereTheFlash);
  v("Bullet", Bullet);
  v("BulletSpeed", BulletSpeed, Range{0, 1e5});
}

void Gun::Start() {
  LoadBullets();
}

void Gun::LoadBullets() {
  if (!Bullet) {
    WarnOnce(warnedTemplate_, "Gun on \"" + GetGameObject().Name() + "\": no bullet template");
    return;
  }
  // Loading again replaces the pool rather than adding a second one beside it.
  for (const Ref<BulletComponent>& old : bullets_)
    if (old) GetScene().Destroy(&old->GetGameObject());
  bullets_.clear();
  ring_.assign(static_cast<size_t>(capacity), nullptr);
  bullets_.reserve(static_cast<size_t>(capacity));
  head_ = 0;
  queued_ = 0;
  for (int i = 0; i < capacity; ++i) {
    GameObject* copy = GetScene().Instantiate(*Bullet);
    auto* bullet = copy->GetComponent<BulletComponent>();
    if (!bullet) {
      WarnOnce(warnedTemplate_, "Gun on \"" + GetGameObject().Name() + "\": bullet template \"" +
                                    Bullet->Path() + "\" has no Bullet");
      GetScene().Destroy(copy);
      return;
    }
    copy->SetActive(false);
    // A bullet may outlive its gun for the rest of a frame: it asks through a weak reference.
    bullet->buleltHitEvent.AddListener([gun = Ref<Gun>(this)](BulletComponent* done) {
      if (Gun* self = gun.Get()) self->OnHit(done);
    });
    bullets_.emplace_back(bullet);
    Enqueue(bullet);
  }
}

void Gun::StartShooting() {
  if (shootCor) return;
  shootCor = StartRoutine(NonStopShooting());
}

void Gun::StopShooting() {
  StopRoutine(shootCor);
  shootCor.Reset();
}

Routine Gun::NonStopShooting() {
  for (;;) {
    time += Time().fixedDeltaTime;
    if (time > kSecondsBetweenShots) {
      if (TheActualGun)
        Shoot(TheActualGun->Forward());
      else
        WarnOnce(warnedGun_, "Gun on \"" + GetGameObject().Name() + "\": no TheActualGun to aim");
      time = 0.0f;
    }
    co_await NextPhysicsStep{};
  }
}

void Gun::Shoot(const glm::vec3& dir) {
  RealShot(dir);
}

void Gun::RealShot(const glm::vec3& dir) {
  // A direction that is not one would give the bullet a speed of nothing or of NaN.
  const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  if (!std::isfinite(length) || length < 1e-6f) {
    WarnOnce(warnedDirection_, "Gun on \"" + GetGameObject().Name() +
                                   "\": cannot fire along a zero or NaN direction");
    return;
  }
  if (!WhereTheFlash) {
    WarnOnce(warnedGun_, "Gun on \"" + GetGameObject().Name() + "\": no muzzle (WhereTheFlash)");
    return;
  }
  BulletComponent* bullet = Dequeue();
  if (!bullet) return;  // all out: fires again once bullets come back
  GameObject& object = bullet->GetGameObject();
  object.SetPositionAndRotation(WhereTheFlash->Position(), WhereTheFlash->Rotation());
  object.SetActive(true);
  bullet->hitId = --lastShotId_;
  bullet->DoIt(dir, BulletSpeed);
  bullet->gun = this;
}

void Gun::OnHit(BulletComponent* bullet) {
  // A bullet that is not in flight is already in the pool.
  if (!bullet || !bullet->fired()) return;
  bullet->ResetBullet();
  bullet->GetGameObject().SetActive(false);
  Enqueue(bullet);
}

void Gun::PointAt(GameObject* where) {
  SetHandTarget(where);
}

void Gun::Idle() {
  SetHandTarget(nullptr);
}

void Gun::DoSomethingWithColliders(const std::vector<Collider*>&) {
  SetHandTarget(nullptr);
}

void Gun::SetHandTarget(GameObject* where) {
  if (!makeHand) return;
  if (LOR)
    makeHand->Tmin = where;
  else
    makeHand->TminL = where;
}

void Gun::OnDestroy() {
  // The bullets are the gun's, though not below it: they go with it.
  for (const Ref<BulletComponent>& bullet : bullets_)
    if (bullet) GetScene().Destroy(&bullet->GetGameObject());
}

void Gun::Enqueue(BulletComponent* bullet) {
  if (queued_ >= static_cast<int>(ring_.size())) return;
  ring_[static_cast<size_t>((head_ + queued_) % static_cast<int>(ring_.size()))] = bullet;
  ++queued_;
}

BulletComponent* Gun::Dequeue() {
  while (queued_ > 0) {
    BulletComponent* bullet = ring_[static_cast<size_t>(head_)].Get();
    ring_[static_cast<size_t>(head_)] = nullptr;
    head_ = (head_ + 1) % static_cast<int>(ring_.size());
    --queued_;
    if (bullet) return bullet;  // one destroyed with the scene is passed over
  }
  return nullptr;
}

void Gun::WarnOnce(bool& warned, const std::string& text) {
  if (warned) return;
  warned = true;
  GetEngine().GetLog().Warning("{}", text);
}

}  // namespace ink::game
