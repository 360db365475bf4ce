/*
 * Shared base for the collision tests: it picks the manifold they write to, hands Bullet each
 * contact in its own convention and updates kept points at the end of a test. One flag, set at
 * construction, decides whether this object releases, reports and refreshes the manifold or leaves
 * that to whoever passed it in.
 */
#include "engine/physics/detail/manifold_algorithm.hpp"

namespace ink::physics_detail {

ManifoldAlgorithm::ManifoldAlgorithm(btPersistentManifold* shared,
                                     const btCollisionAlgorithmConstructionInfo& info,
                                     const btCollisionObjectWrapper* a,
                                     const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(info, a, b),
      manifold_(shared != nullptr ? shared
                                  : m_dispatcher->getNewManifold(a->getCollisionObject(),
                                                                 b->getCollisionObject())),
      ownManifold_(shared == nullptr) {}

ManifoldAlgorithm::~ManifoldAlgorithm() {
  if (ownManifold_) m_dispatcher->releaseManifold(manifold_);
}

btScalar ManifoldAlgorithm::calculateTimeOfImpact(btCollisionObject* /*a*/,
                                                  btCollisionObject* /*b*/,
                                                  const btDispatcherInfo& /*info*/,
                                                  btManifoldResult* /*result*/) {
  return 1;
}

// A shared manifold is left out, since it belongs to the algorithm that lent it.
void ManifoldAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (ownManifold_) manifolds.push_back(manifold_);
}

// With the box as first object, the normal flips and the point moves onto the other shape: a box
// top at y = 1 and separation -0.1 give a point at y = 0.9.
void ManifoldAlgorithm::AddBoxContact(btManifoldResult* result, bool boxIsB,
                                      const btVector3& normal, const btVector3& onBox,
                                      btScalar separation) {
  if (boxIsB)
    result->addContactPoint(normal, onBox, separation);
  else
    result->addContactPoint(-normal, onBox + normal * separation, separation);
}

void ManifoldAlgorithm::Refresh(btManifoldResult* result) const {
  if (ownManifold_ && manifold_->getNumContacts() > 0) result->refreshContactPoints();
}

}  // namespace ink::physics_detail
