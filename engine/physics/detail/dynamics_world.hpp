// Bullet's discrete world with the two things the game needs that Bullet lacks: a per-body cap
// on angular velocity, and pair filtering by a 32 x 32 layer matrix.
#pragma once

#include <array>
#include <cstdint>

#include <btBulletDynamicsCommon.h>

namespace ink::physics_detail {

// Slows the body's spin to `limit` rad/s when it turns faster; a negative limit caps nothing.
void CapSpin(btRigidBody& rigid, btScalar limit);

// Clamps each dynamic body's angular velocity to its own maximum (read through the body's
// ObjectInfo) before Bullet integrates the step.
//
// Continuous bodies are kept from passing through things by Bullet's motion clamping alone: a
// body whose step would carry it through something stops at the surface, and the next step's
// contact takes over. Bullet's predictive contacts would sweep every fast body a second time
// each step, and limp limbs thrown by a death are many fast bodies.
class ClampedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar timeStep) override;
  void createPredictiveContacts(btScalar /*timeStep*/) override {}
};

// Decides which broadphase pairs exist: never static with static, never two bodies that are
// one and the same, contact pairs only when a dynamic body takes part, trigger pairs whenever a
// body (kinematic included) takes part, and only between layers the matrix lets collide.
class LayerFilter : public btOverlapFilterCallback {
 public:
  LayerFilter() { rows.fill(~0u); }
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

  std::array<std::uint32_t, 32> rows{};
};

// Group bits of every proxy: the layer bit. Masks are all ones so that Bullet's own group/mask
// tests (continuous collision sweeps, queries) always pass and this filter alone decides.
inline int LayerGroup(int layer) {
  return static_cast<int>(1u << (layer & 31));
}
constexpr int kAllMask = -1;

}  // namespace ink::physics_detail
