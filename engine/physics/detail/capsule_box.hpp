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

// Where a capsule comes nearest to a box or reaches deepest into it, in world space: the point on
// the box, the box's outward normal there, and how far the capsule's surface is from it
// (negative: overlapping).
struct BoxContactPoint {
  btVector3 normal;
  btVector3 onBox;
  btScalar separation = 0;
};
BoxContactPoint NearestCapsuleBox(const btCapsuleShape& capsule, const btTransform& capsuleFrame,
                                  const btBoxShape& box, const btTransform& boxFrame);

}  // namespace ink::physics_detail
