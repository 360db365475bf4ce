#pragma once
// Convex hulls resting on boxes. The pieces of a broken weapon land on the level's box floors;
// while a piece lies over a face of a box, away from its edges, the hull's corners against that
// face's plane are the exact contact, found in a few dozen multiplications where Bullet's general
// convex search (GJK, and a penetration search when the margins are passed) costs thousands and
// gives one point a step. Near an edge of the box the general search takes over.
#include <btBulletCollisionCommon.h>

namespace ink::physics_detail {

class HullBoxCreateFunc final : public btCollisionAlgorithmCreateFunc {
 public:
  // `general` makes the algorithm used near a box's edges.
  explicit HullBoxCreateFunc(btCollisionAlgorithmCreateFunc* general) : general_(general) {}

  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override;

 private:
  btCollisionAlgorithmCreateFunc* general_;
};

}  // namespace ink::physics_detail
