// Ray casts and sphere overlaps, filtered by layer mask per collider.
#include <algorithm>

#include "engine/physics/detail/dynamics_world.hpp"
#include "engine/physics/detail/world.hpp"

namespace ink::physics_detail {
namespace {

// Cheap object-level rejection; the per-part test happens when a hit names its part.
bool ObjectWanted(const btBroadphaseProxy* proxy, std::uint32_t mask, bool hitTriggers) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
  if (info == nullptr || (info->roles & kRoleInert)) return false;
  if (info->part != nullptr) {
    if (info->part->trigger && !hitTriggers) return false;
    if (!(mask & (1u << info->part->layer))) return false;
    return true;
  }
  // A body: worth the shape test only when one of its solids is on a wanted layer.
  const Body* body = info->body;
  // An object with neither part nor body is let through here, but ResolvePart finds no part for
  // it, so PartWanted drops the hit later.
  if (body == nullptr) return true;
  // With solids on layers 3 and 5 and a mask of 32 (layer 5), the body passes; a hit on its layer
  // 3 solid is then dropped by PartWanted. A body with no solids is rejected here.
  return std::any_of(body->solids.begin(), body->solids.end(),
                     [&](const Part* part) { return (mask & (1u << part->layer)) != 0; });
}

bool PartWanted(const Part* part, std::uint32_t mask, bool hitTriggers) {
  return part != nullptr && (mask & (1u << part->layer)) && (hitTriggers || !part->trigger);
}

// The stock callbacks test group/mask both ways; we test the layer mask one way, per collider.
struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
  NearestRay(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool triggers)
      : ClosestRayResultCallback(from, to), mask(layerMask), hitTriggers(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectWanted(proxy, mask, hitTriggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    const auto* info = static_cast<const ObjectInfo*>(result.m_collisionObject->getUserPointer());
    // For a compound shape Bullet puts the child index in m_triangleIndex. Without shape info -1
    // is passed: ResolvePart ignores it for an object with its own part or a body with one solid,
    // and answers null when there are several solids.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Part* candidate = ResolvePart(info, child);
    // Handing back the fraction unchanged leaves the ray at its present length, so a filtered-out
    // collider does not hide a wanted one behind it.
    if (!PartWanted(candidate, mask, hitTriggers)) return m_closestHitFraction;
    // Set together with the base class's closest hit, so part names the collider that
    // m_hitPointWorld and m_closestHitFraction describe.
    part = candidate;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }

  std::uint32_t mask;
  bool hitTriggers;
  Part* part = nullptr;
};

struct SphereContacts : btCollisionWorld::ContactResultCallback {
  SphereContacts(const btCollisionObject* sphere, std::uint32_t layerMask, bool triggers)
      : probe(sphere), mask(layerMask), hitTriggers(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectWanted(proxy, mask, hitTriggers);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                           int index0, const btCollisionObjectWrapper* wrap1, int,
                           int index1) override {
    if (point.getDistance() > 0) return 0;  // bounding boxes overlap, shapes do not
    // Bullet may pass the probe as either object, so its side is found by pointer and the child
    // index is taken from the opposite side.
    const bool probeFirst = wrap0->getCollisionObject() == probe;
    const btCollisionObject* other =
        probeFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
    const auto* info = static_cast<const ObjectInfo*>(other->getUserPointer());
    Part* part = ResolvePart(info, probeFirst ? index1 : index0);
    if (PartWanted(part, mask, hitTriggers)) found.push_back(part);
    return 0;
  }

  const btCollisionObject* probe;
  std::uint32_t mask;
  bool hitTriggers;
  std::vector<Part*> found;
};

}  // namespace

std::optional<RayHitData> World::Raycast(const glm::vec3& from, const glm::vec3& to,
                                         std::uint32_t mask) const {
  const_cast<World*>(this)->Flush();
  NearestRay callback(ToBt(from), ToBt(to), mask, queriesHitTriggers_);
  world_->rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
  if (!callback.hasHit() || callback.part == nullptr) return std::nullopt;
  RayHitData hit;
  hit.part = callback.part;
  hit.point = ToGlm(callback.m_hitPointWorld);
  hit.normal = ToGlm(callback.m_hitNormalWorld.normalized());
  // The fraction runs from 0 at the start to 1 at the end: 0.25 on a ray 10 units long gives 2.5.
  hit.distance = callback.m_closestHitFraction * glm::length(to - from);
  return hit;
}

std::vector<Part*> World::OverlapSphere(const glm::vec3& centre, float radius,
                                        std::uint32_t mask) const {
  const_cast<World*>(this)->Flush();
  // A zero or negative radius becomes a tiny sphere, so the query then acts much like a point
  // test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is never added to the world; contactTest reads its shape and transform directly. It
  // holds a bare pointer to sphere, so sphere has to live until the test is over.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  SphereContacts callback(&probe, mask, queriesHitTriggers_);
  world_->contactTest(&probe, callback);
  // Bullet reports in broadphase order, once per contact point: sort by creation, drop repeats.
  auto& found = callback.found;
  std::sort(found.begin(), found.end(),
            [](const Part* x, const Part* y) { return x->serial < y->serial; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  // found is a reference into callback, so without std::move the vector would be copied.
  return std::move(found);
}

}  // namespace ink::physics_detail
