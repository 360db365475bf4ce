#pragma once
// Bullet's default collision algorithms, with our own for the pairs the game meets most: capsules
// (ragdoll limbs) and convex hulls (pieces of a broken weapon) against boxes (the level's floors).
#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/capsule_box.hpp"
#include "engine/physics/detail/hull_box.hpp"

namespace ink::physics_detail {

class CollisionConfiguration final : public btDefaultCollisionConfiguration {
 public:
  CollisionConfiguration();

  btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0,
                                                                  int proxyType1) override;

 private:
  CapsuleBoxCreateFunc capsuleBox_;
  HullBoxCreateFunc hullBox_;
};

}  // namespace ink::physics_detail
