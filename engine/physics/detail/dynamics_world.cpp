/*
 * Hooks into two points of Bullet's step: which pairs may meet, and how fast a body may spin when
 * it is moved. Both reach the engine's data through the ObjectInfo in an object's user pointer,
 * and both have to cope with its absence.
 */
#include "engine/physics/detail/dynamics_world.hpp"

#include <bit>

#include "engine/physics/detail/world.hpp"

namespace ink::physics_detail {

void CapSpin(btRigidBody& rigid, btScalar limit) {
  const btVector3 w = rigid.getAngularVelocity();
  const btScalar speed2 = w.length2();
  // Scaling keeps the axis: a spin of 14 with a limit of 7 is halved. A body at rest never gets
  // here, so there is no division by zero.
  if (limit >= 0 && speed2 > limit * limit) rigid.setAngularVelocity(w * (limit / btSqrt(speed2)));
}

void ClampedDynamicsWorld::integrateTransforms(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* rigid = m_nonStaticRigidBodies[i];
    if (rigid->isStaticOrKinematicObject() || !rigid->isActive()) continue;
    const auto* info = static_cast<const ObjectInfo*>(rigid->getUserPointer());
    if (info == nullptr || info->body == nullptr) continue;
    CapSpin(*rigid, info->body->desc.maxAngularVelocity);
  }
  // Runs after the clamp, so the rotation of this step already uses the capped spin.
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                          btBroadphaseProxy* proxy1) const {
  const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  const auto* a = static_cast<const ObjectInfo*>(object0->getUserPointer());
  const auto* b = static_cast<const ObjectInfo*>(object1->getUserPointer());
  // Objects without our bookkeeping (query shapes) meet everything; their callbacks filter.
  if (a == nullptr || b == nullptr) return true;
  const int roles = a->roles | b->roles;
  if (roles & kRoleInert) return false;
  if ((a->roles & kRoleStatic) && (b->roles & kRoleStatic)) return false;
  if (a->body != nullptr && a->body == b->body) return false;
  if (!(roles & (kRoleDynamic | kRoleTrigger))) return false;
  // The group holds one bit, so counting trailing zeros recovers the layer: 8 gives 3. Only
  // proxy0's row is read, so rows must be symmetric for the order not to matter.
  const auto layer0 = static_cast<unsigned>(
      std::countr_zero(static_cast<std::uint32_t>(proxy0->m_collisionFilterGroup)));
  return (rows[layer0 & 31] & static_cast<std::uint32_t>(proxy1->m_collisionFilterGroup)) != 0;
}

}  // namespace ink::physics_detail
