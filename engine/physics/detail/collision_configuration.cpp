/*
 * Chooses the collision algorithm for a pair of shape types, in either order, and leaves the pairs
 * it has no special case for to Bullet.
 */
#include "engine/physics/detail/collision_configuration.hpp"

namespace ink::physics_detail {
namespace {

bool Pair(int type0, int type1, int a, int b) {
  return (type0 == a && type1 == b) || (type0 == b && type1 == a);
}

}  // namespace

// The base is built first, so its stock creator exists to give to hullBox_; the qualified call
// bypasses the override below.
CollisionConfiguration::CollisionConfiguration()
    : hullBox_(btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(
          CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)) {}

btCollisionAlgorithmCreateFunc* CollisionConfiguration::getCollisionAlgorithmCreateFunc(
    int proxyType0, int proxyType1) {
  if (Pair(proxyType0, proxyType1, CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE))
    return &capsuleBox_;
  if (Pair(proxyType0, proxyType1, CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE))
    return &hullBox_;
  return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(proxyType0, proxyType1);
}

}  // namespace ink::physics_detail
