#pragma once
// Capsules against boxes in closed form. Ragdoll limbs are capsules and the level's floors are
// boxes; Bullet would run its general convex search (GJK) for every limb on the ground every
// step, and give one new contact point a step where a limb lying flat needs two.
#include <btBulletCollisionCommon.h>

namespace ink::physics_detail {

class CapsuleBoxCreateFunc final : public btCollisionAlgorithmCreateFunc {
 public:
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override;
};

// Bullet's default algorithms, with the closed-form test for capsule and box pairs.
class CollisionConfiguration final : public btDefaultCollisionConfiguration {
 public:
  btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0,
                                                                  int proxyType1) override;

 private:
  CapsuleBoxCreateFunc capsuleBox_;
};

}  // namespace ink::physics_detail
