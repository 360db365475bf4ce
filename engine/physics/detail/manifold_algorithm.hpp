#pragma once
// What our own collision tests share (the closed forms against boxes, the trigger overlap test): a
// manifold of their own (or, for a compound's child, the compound's), no time of impact (the world
// clamps fast bodies itself; triggers never stop one), and contacts given as a point on a box with
// the box's outward normal there.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace ink::physics_detail {

class ManifoldAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  ManifoldAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& info,
                    const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);
  ~ManifoldAlgorithm() override;
  ManifoldAlgorithm(const ManifoldAlgorithm&) = delete;
  ManifoldAlgorithm& operator=(const ManifoldAlgorithm&) = delete;

  btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b,
                                 const btDispatcherInfo& info, btManifoldResult* result) override;
  void getAllContactManifolds(btManifoldArray& manifolds) override;

 protected:
  // `onBox` and `normal` in world space; `separation` is how far the other shape's surface is
  // from the point along the normal (negative: overlapping). `boxIsB`: the box is the pair's
  // second object, the one Bullet wants the normal and the point on.
  static void AddBoxContact(btManifoldResult* result, bool boxIsB, const btVector3& normal,
                            const btVector3& onBox, btScalar separation);
  // The end of a test: the points kept from earlier steps follow the objects, or are dropped.
  void Refresh(btManifoldResult* result) const;

  btPersistentManifold* manifold_;
  bool ownManifold_;
};

}  // namespace ink::physics_detail
