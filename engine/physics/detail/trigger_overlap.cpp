#include "engine/physics/detail/trigger_overlap.hpp"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/detail/capsule_box.hpp"
#include "engine/physics/detail/manifold_algorithm.hpp"

namespace ink::physics_detail {
namespace {

// The direction of `v`, or up when it is too short to have one.
btVector3 DirectionOr(const btVector3& v) {
  const btScalar length = v.length();
  return length > SIMD_EPSILON ? v / length : btVector3(0, 1, 0);
}

bool IsTrigger(const btCollisionObject* object) {
  return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// One manifold point while the shapes overlap (or are within the breaking distance), none
// otherwise: what trigger enter and exit read.
class TriggerOverlapAlgorithm final : public ManifoldAlgorithm {
 public:
  TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                          const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
      : ManifoldAlgorithm(nullptr, info, a, b) {}

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& /*info*/, btManifoldResult* result) override {
    result->setPersistentManifold(manifold_);
    manifold_->clearManifold();
    const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& frameA = a->getWorldTransform();
    const btTransform& frameB = b->getWorldTransform();
    const btScalar marginA = shapeA->getMargin();
    const btScalar marginB = shapeB->getMargin();

    const btScalar reach = manifold_->getContactBreakingThreshold();
    const int typeA = shapeA->getShapeType();
    const int typeB = shapeB->getShapeType();
    if ((typeA == CAPSULE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE) ||
        (typeA == BOX_SHAPE_PROXYTYPE && typeB == CAPSULE_SHAPE_PROXYTYPE)) {
      // The character's capsule on the floor and in the level's box volumes: in closed form.
      const bool capsuleIsA = typeA == CAPSULE_SHAPE_PROXYTYPE;
      const BoxContactPoint near =
          capsuleIsA ? NearestCapsuleBox(*static_cast<const btCapsuleShape*>(shapeA), frameA,
                                         *static_cast<const btBoxShape*>(shapeB), frameB)
                     : NearestCapsuleBox(*static_cast<const btCapsuleShape*>(shapeB), frameB,
                                         *static_cast<const btBoxShape*>(shapeA), frameA);
      if (near.separation < reach)
        AddBoxContact(result, capsuleIsA, near.normal, near.onBox, near.separation);
      return;
    }
    btVector3 normalOnB;
    btVector3 pointOnB;
    btScalar distance;
    btGjkEpaSolver2::sResults closest;
    if (btGjkEpaSolver2::Distance(shapeA, frameA, shapeB, frameB,
                                  frameB.getOrigin() - frameA.getOrigin(), closest)) {
      // The shapes are their cores grown by their margins: the distance of the cores, less the
      // margins, is the distance of the shapes. Cores that meet overlap by more than the margins.
      const btVector3 between = closest.witnesses[0] - closest.witnesses[1];
      normalOnB = DirectionOr(between);
      distance = between.length() - marginA - marginB;
      pointOnB = closest.witnesses[1] + normalOnB * marginB;
    } else {
      normalOnB = DirectionOr(frameA.getOrigin() - frameB.getOrigin());
      distance = -(marginA + marginB);
      pointOnB = frameB.getOrigin();
    }
    if (distance < reach) result->addContactPoint(normalOnB, pointOnB, distance);
  }
};

// The dispatcher's pool hands out blocks sized for Bullet's own algorithms.
static_assert(sizeof(TriggerOverlapAlgorithm) <= sizeof(btConvexConvexAlgorithm));

// Chooses the overlap test for a trigger pair with its own manifold, the old algorithm otherwise.
class RouteTriggers final : public btCollisionAlgorithmCreateFunc {
 public:
  explicit RouteTriggers(btCollisionAlgorithmCreateFunc* fallback) : fallback_(fallback) {}

  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override {
    // A compound's child shares its parent's manifold with its siblings: leave it alone.
    const bool trigger = IsTrigger(a->getCollisionObject()) || IsTrigger(b->getCollisionObject());
    if (!trigger || info.m_manifold != nullptr)
      return fallback_->CreateCollisionAlgorithm(info, a, b);
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (memory) TriggerOverlapAlgorithm(info, a, b);
  }

 private:
  btCollisionAlgorithmCreateFunc* fallback_;
};

}  // namespace

TriggerOverlapRouting::TriggerOverlapRouting(btCollisionDispatcher& dispatcher) {
  btCollisionConfiguration* config = dispatcher.getCollisionConfiguration();
  for (int i = 0; i < CONCAVE_SHAPES_START_HERE; ++i) {
    for (int j = 0; j < CONCAVE_SHAPES_START_HERE; ++j) {
      if (!btBroadphaseProxy::isConvex(i) || !btBroadphaseProxy::isConvex(j)) continue;
      btCollisionAlgorithmCreateFunc* fallback = config->getCollisionAlgorithmCreateFunc(i, j);
      if (fallback == nullptr) continue;
      routes_.push_back(std::make_unique<RouteTriggers>(fallback));
      dispatcher.registerCollisionCreateFunc(i, j, routes_.back().get());
    }
  }
}

TriggerOverlapRouting::~TriggerOverlapRouting() = default;

}  // namespace ink::physics_detail
