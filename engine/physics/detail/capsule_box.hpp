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

}  // namespace ink::physics_detail
