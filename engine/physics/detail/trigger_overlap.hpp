#pragma once
// Pairs with a trigger only need to know whether the two shapes overlap: no contact points for a
// solver, no penetration depth. A trigger resting deep inside a level volume or a held weapon
// would otherwise cost a full penetration search (EPA) every step.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace ink::physics_detail {

// Puts the overlap test in front of the dispatcher's algorithms for every pair of convex shapes;
// pairs without a trigger, and the children of compounds, keep the algorithm they had.
class TriggerOverlapRouting {
 public:
  explicit TriggerOverlapRouting(btCollisionDispatcher& dispatcher);
  ~TriggerOverlapRouting();
  TriggerOverlapRouting(const TriggerOverlapRouting&) = delete;
  TriggerOverlapRouting& operator=(const TriggerOverlapRouting&) = delete;

 private:
  std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> routes_;
};

}  // namespace ink::physics_detail
