// The fixed step and the contact scan that turns Bullet's manifolds into "began touching" events.
#include <algorithm>

#include "engine/physics/detail/dynamics_world.hpp"
#include "engine/physics/detail/world.hpp"

namespace ink::physics_detail {
namespace {

// The part of an object that a manifold point (or query hit) with this child index belongs to.
Part* Resolve(const ObjectInfo* info, int index) {
  if (info == nullptr) return nullptr;
  if (info->part != nullptr) return info->part;
  const Body* body = info->body;
  if (body == nullptr || body->solids.empty()) return nullptr;
  if (body->solids.size() == 1) return body->solids.front();
  if (index < 0 || index >= static_cast<int>(body->solids.size())) return nullptr;
  return body->solids[static_cast<size_t>(index)];
}

// Linear velocity of a part's body as it was when the step began (static parts stand still).
btVector3 VelocityBefore(const Part* part) {
  const Body* body = part->body;
  if (body == nullptr) return btVector3(0, 0, 0);
  // A kinematic body's velocity comes from its move in this very step.
  return body->desc.kinematic ? body->rigid->getLinearVelocity() : body->velocityBeforeStep;
}

// A pair that touched in the last step keeps touching while it stays this close, so resting and
// rolling contacts that jitter around zero distance do not begin again and again.
constexpr btScalar kKeepTouching = 0.01f;

struct Touch {
  std::uint64_t lo, hi;
  btScalar distance;  // the deepest point of this manifold for the pair
  Part* a;            // lower serial
  Part* b;
  const btPersistentManifold* manifold;
  bool aIsBody0;
};

}  // namespace

Part* ResolvePart(const ObjectInfo* info, int index) {
  return Resolve(info, index);
}

void World::SyncFollowers(bool beforeStep) {
  for (Body* body : ridden_) {
    btTransform frame;
    if (body->desc.kinematic)
      body->motion->getWorldTransform(frame);
    else
      frame = body->rigid->getWorldTransform();
    const btTransform pivot = frame * btTransform(btMatrix3x3::getIdentity(), -body->centreOfMass);
    for (Part* follower : body->followers) {
      btCollisionObject& object = *follower->object;
      const btTransform placed = pivot * follower->relative * follower->shapeOffset;
      object.setWorldTransform(placed);
      if (!beforeStep) continue;
      // A trigger that has not moved since the last step's contact scan sleeps: against static
      // colliders and sleeping bodies nothing can have changed, so Bullet skips those pairs.
      const bool still = follower->scannedAt && placed == *follower->scannedAt;
      object.forceActivationState(still ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
      follower->scannedAt = placed;
    }
  }
}

void World::Step(float dt) {
  Flush();
  UpdateParking();
  for (auto& body : bodies_) {
    if (!body->inWorld || body->desc.kinematic) continue;
    btRigidBody& rigid = *body->rigid;
    if (!body->angularAcceleration.isZero()) {
      rigid.setAngularVelocity(rigid.getAngularVelocity() +
                               body->angularAcceleration * dt * rigid.getAngularFactor());
      body->angularAcceleration.setZero();
    }
    // The cap holds before the solver as well as after it: a torque impulse on one limb of a
    // ragdoll would otherwise reach the joints at full spin and fling the limbs hanging from it
    // at a hundred metres a second.
    CapSpin(rigid, body->desc.maxAngularVelocity);
    body->velocityBeforeStep = rigid.getLinearVelocity();
  }
  SyncFollowers(/*beforeStep=*/true);
  // One internal tick per call: the engine owns the fixed step.
  world_->stepSimulation(dt, 1, dt);
  PutWokenStaticsToSleep();
  SyncFollowers(/*beforeStep=*/false);
  CollectContacts();
}

void World::CollectContacts() {
  std::vector<Touch> touches;
  const int count = dispatcher_->getNumManifolds();
  touches.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const auto* info0 = static_cast<const ObjectInfo*>(manifold->getBody0()->getUserPointer());
    const auto* info1 = static_cast<const ObjectInfo*>(manifold->getBody1()->getUserPointer());
    const Part* last0 = nullptr;
    const Part* last1 = nullptr;
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      if (point.getDistance() > kKeepTouching) continue;  // near, not touching
      Part* p0 = Resolve(info0, point.m_index0);
      Part* p1 = Resolve(info1, point.m_index1);
      if (p0 == nullptr || p1 == nullptr || p0 == p1) continue;
      if (p0 == last0 && p1 == last1) {
        touches.back().distance = std::min(touches.back().distance, point.getDistance());
        continue;
      }
      last0 = p0;
      last1 = p1;
      const bool aIsBody0 = p0->serial < p1->serial;
      Part* a = aIsBody0 ? p0 : p1;
      Part* b = aIsBody0 ? p1 : p0;
      touches.push_back({a->serial, b->serial, point.getDistance(), a, b, manifold, aIsBody0});
    }
  }
  std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi;
  });

  events_.clear();
  std::vector<PairKey> now;
  now.reserve(touches.size());
  for (size_t i = 0; i < touches.size();) {
    size_t end = i;
    while (end < touches.size() && touches[end].lo == touches[i].lo &&
           touches[end].hi == touches[i].hi)
      ++end;
    const PairKey key{touches[i].lo, touches[i].hi};
    btScalar deepest = touches[i].distance;
    for (size_t k = i; k < end; ++k) deepest = std::min(deepest, touches[k].distance);
    const bool wasTouching = std::binary_search(touching_.begin(), touching_.end(), key);
    if (wasTouching || deepest <= 0) now.push_back(key);
    if (!wasTouching && deepest <= 0) {
      ContactEvent event;
      event.a = touches[i].a;
      event.b = touches[i].b;
      event.trigger = event.a->trigger || event.b->trigger;
      event.relativeVelocity = ToGlm(VelocityBefore(event.b) - VelocityBefore(event.a));
      std::vector<const btPersistentManifold*> seen;
      for (size_t k = i; k < end; ++k) {
        const Touch& touch = touches[k];
        if (std::find(seen.begin(), seen.end(), touch.manifold) != seen.end()) continue;
        seen.push_back(touch.manifold);
        const auto* info0 =
            static_cast<const ObjectInfo*>(touch.manifold->getBody0()->getUserPointer());
        const auto* info1 =
            static_cast<const ObjectInfo*>(touch.manifold->getBody1()->getUserPointer());
        for (int j = 0; j < touch.manifold->getNumContacts(); ++j) {
          const btManifoldPoint& point = touch.manifold->getContactPoint(j);
          if (point.getDistance() > 0) continue;
          const Part* p0 = Resolve(info0, point.m_index0);
          const Part* p1 = Resolve(info1, point.m_index1);
          if (touch.aIsBody0 ? (p0 != event.a || p1 != event.b) : (p1 != event.a || p0 != event.b))
            continue;
          // Bullet's normal points from body1 to body0; ours from b to a.
          ContactPointData data;
          data.separation = point.getDistance();
          if (touch.aIsBody0) {
            data.point = ToGlm(point.getPositionWorldOnB());
            data.normal = ToGlm(point.m_normalWorldOnB);
          } else {
            data.point = ToGlm(point.getPositionWorldOnA());
            data.normal = -ToGlm(point.m_normalWorldOnB);
          }
          event.points.push_back(data);
        }
      }
      events_.push_back(std::move(event));
    }
    i = end;
  }
  touching_ = std::move(now);
}

void World::PurgePairs(const Part* part) {
  const std::uint64_t serial = part->serial;
  std::erase_if(touching_, [&](const PairKey& k) { return k.lo == serial || k.hi == serial; });
  std::erase_if(events_, [&](const ContactEvent& e) { return e.a == part || e.b == part; });
}

}  // namespace ink::physics_detail
