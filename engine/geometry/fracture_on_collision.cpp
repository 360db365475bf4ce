#include "engine/geometry/fracture_on_collision.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/geometry/pre_fractured_geometry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigid_body.hpp"

namespace ink {

namespace {

constexpr float kPieceImpulseScale = 4.0f;
constexpr float kExplosionStrength = 1000.0f;
constexpr float kExplosionRadius = 5.0f;
constexpr float kExplosionUpwards = 0.1f;
constexpr float kPiecesLifetime = 1.0f;  // seconds before the pieces are cleared away

}  // namespace

PreFracturedGeometry* FractureOnCollision::Fracture() const {
  return GetGameObject().GetComponent<PreFracturedGeometry>();
}

void FractureOnCollision::Awake() {
  PreFracturedGeometry* fracture = Fracture();
  if (!fracture) return;
  listenerId_ = fracture->onFractureEvent.AddListener(
      [self = Ref<FractureOnCollision>(this)](GameObject* broken, GameObject* piecesRoot) {
        if (FractureOnCollision* me = self.Get()) me->OnFracture(broken, piecesRoot);
      });
  subscribedTo_ = fracture;
}

void FractureOnCollision::OnDestroy() {
  if (PreFracturedGeometry* fracture = subscribedTo_.Get()) {
    fracture->onFractureEvent.RemoveListener(listenerId_);
  }
}

void FractureOnCollision::OnCollisionEnter(const Collision& collision) {
  if (!fired) return;
  if (!collision.collider) return;
  if (!breakOnTag.empty() && !collision.collider->GetGameObject().CompareTag(breakOnTag)) return;
  if (collision.contacts.empty()) return;

  // The strike is recorded before it is weighed, whether or not it goes on to break anything.
  _impactBody = collision.rigidbody;
  _impactMass = collision.rigidbody ? collision.rigidbody->mass : 1.0f;
  _impactVelocity = collision.relativeVelocity;
  if (const RigidBody* own = GetGameObject().GetComponent<RigidBody>()) {
    // Relative velocity is the other side's minus ours; the sign keeps it along our travel.
    _impactVelocity *= glm::dot(own->Velocity(), _impactVelocity) < 0.0f ? -1.0f : 1.0f;
  }
  // Strike strength: v |v| m / 2, the kinetic energy along the strike.
  const glm::vec3 force = _impactVelocity * glm::length(_impactVelocity) * (_impactMass * 0.5f);
  if (glm::dot(force, force) < ForceThreshold * ForceThreshold) return;

  _impactPoint = glm::vec3(0.0f);
  for (const ContactPoint& contact : collision.contacts) _impactPoint += contact.point;
  _impactPoint /= static_cast<float>(collision.contacts.size());
  const glm::vec3 localPoint = GetGameObject().InverseTransformPoint(_impactPoint);

  PreFracturedGeometry* fracture = Fracture();
  if (!fracture || fracture->generations == 0 || fracture->IsBreaking()) return;
  fracture->Break(localPoint);
}

void FractureOnCollision::OnFracture(GameObject* broken, GameObject* piecesRoot) {
  if (!piecesRoot) return;
  // Pieces of another object are not pushed, but go away on the same clock as ours.
  if (broken != &GetGameObject()) {
    GetScene().Destroy(piecesRoot, kPiecesLifetime);
    return;
  }
  const int layer = piecesLayer.empty() ? -1 : GetEngine().Layers().NameToLayer(piecesLayer);
  if (!piecesLayer.empty() && layer < 0) {
    GetEngine().GetLog().Warning(
        "FractureOnCollision on \"{}\": piecesLayer \"{}\" names no layer; the pieces "
        "keep theirs",
        GetGameObject().Name(), piecesLayer);
  }
  const glm::vec3 rootPosition = GetGameObject().Position();
  for (const auto& piece : piecesRoot->Children()) {
    if (layer >= 0) piece->SetLayer(layer);
    RigidBody* body = piece->GetComponent<RigidBody>();
    if (!body) continue;
    const float m = body->mass;
    glm::vec3 v = _impactVelocity * _impactMass / (m + _impactMass);
    if (ForceFalloffRadius > 0.0f) {
      const glm::vec3 d = piece->Position() - _impactPoint;
      const float falloff =
          std::clamp(1.0f - glm::dot(d, d) / (ForceFalloffRadius * ForceFalloffRadius), 0.0f, 1.0f);
      v *= falloff;
    }
    body->AddForceAtPosition(v * m * kPieceImpulseScale, _impactPoint, ForceMode::Impulse);
    // Spread over one step: as a single impulse this strength flings light pieces at km/s.
    body->AddExplosionForce(kExplosionStrength, rootPosition, kExplosionRadius, kExplosionUpwards,
                            ForceMode::Force);
  }
  // A kinematic object does not recoil, so the struck body takes the whole rebound.
  const RigidBody* own = GetGameObject().GetComponent<RigidBody>();
  if (AdjustForKinematic && own && own->isKinematic) {
    if (RigidBody* struck = _impactBody.Get()) {
      const float m = own->mass;
      struck->AddForceAtPosition(_impactMass * (m * _impactVelocity / (m + _impactMass)),
                                 _impactPoint, ForceMode::Impulse);
    }
  }
  GetScene().Destroy(piecesRoot, kPiecesLifetime);
}

void FractureOnCollision::VisitFields(FieldVisitor& v) {
  v("ForceThreshold", ForceThreshold, Range{0, 1e9});
  v("fired", fired);
  v("ForceFalloffRadius", ForceFalloffRadius, Range{0, 1e4});
  v("AdjustForKinematic", AdjustForKinematic);
  v("breakOnTag", breakOnTag);
  v("piecesLayer", piecesLayer);
}

}  // namespace ink
