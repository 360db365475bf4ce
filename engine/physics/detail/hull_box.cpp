#include "engine/physics/detail/hull_box.hpp"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/physics/detail/manifold_algorithm.hpp"

namespace ink::physics_detail {
namespace {

// The deepest corners kept a step: as many as a manifold holds.
constexpr int kMostCorners = 4;

// Which face of the box a hull lies over, when its bounds in the box's frame stay inside that
// face's rectangle: then no edge or corner of the box can touch it, and the face's plane is all of
// the box it can meet.
struct Face {
  int axis = -1;  // -1: over no single face
  btScalar side = 1;
};

Face FaceUnder(const btVector3& lo, const btVector3& hi, const btVector3& half) {
  Face best;
  btScalar shallowest = BT_LARGE_FLOAT;
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    if (lo[u] < -half[u] || hi[u] > half[u] || lo[v] < -half[v] || hi[v] > half[v]) continue;
    // Inside the rectangle of both faces across this axis: the hull is above one of them, or
    // reaches into the box through it. Of several such faces, the one it reaches least far in
    // through is the one it lies on.
    const btScalar side = lo[axis] + hi[axis] >= 0 ? btScalar(1) : btScalar(-1);
    const btScalar depth = half[axis] - (side > 0 ? lo[axis] : -hi[axis]);
    if (depth < shallowest) {
      shallowest = depth;
      best = {axis, side};
    }
  }
  return best;
}

class HullBoxAlgorithm final : public ManifoldAlgorithm {
 public:
  HullBoxAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& info,
                   const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                   btCollisionAlgorithmCreateFunc* general)
      : ManifoldAlgorithm(shared, info, a, b), general_(general) {}
  ~HullBoxAlgorithm() override {
    if (fallback_ != nullptr) {
      fallback_->~btCollisionAlgorithm();
      m_dispatcher->freeCollisionAlgorithm(fallback_);
    }
  }
  HullBoxAlgorithm(const HullBoxAlgorithm&) = delete;
  HullBoxAlgorithm& operator=(const HullBoxAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    result->setPersistentManifold(manifold_);
    const bool hullIsA = a->getCollisionShape()->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* hullSide = hullIsA ? a : b;
    const btCollisionObjectWrapper* boxSide = hullIsA ? b : a;
    const auto* hull = static_cast<const btConvexHullShape*>(hullSide->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
    const btTransform& boxFrame = boxSide->getWorldTransform();
    const btTransform toBox = boxFrame.inverseTimes(hullSide->getWorldTransform());
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btScalar margin = hull->getMargin();

    // The hull's corners in the box's frame, and their bounds grown by the margin.
    corners_.resize(static_cast<size_t>(hull->getNumPoints()));
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi = -lo;
    for (int i = 0; i < hull->getNumPoints(); ++i) {
      const btVector3 p = toBox * hull->getScaledPoint(i);
      corners_[static_cast<size_t>(i)] = p;
      lo.setMin(p);
      hi.setMax(p);
    }
    const btVector3 grow(margin, margin, margin);
    const Face face = FaceUnder(lo - grow, hi + grow, half);
    if (face.axis < 0) {
      General(a, b, info, result);
      return;
    }

    // Each corner's distance from the face's plane, less the margin around the hull; the
    // deepest few that are near enough become the contact points.
    const btScalar reach = manifold_->getContactBreakingThreshold();
    std::array<std::pair<btScalar, int>, kMostCorners> deepest{};
    int count = 0;
    for (size_t i = 0; i < corners_.size(); ++i) {
      const btScalar separation = face.side * corners_[i][face.axis] - half[face.axis] - margin;
      if (separation >= reach) continue;
      const std::pair<btScalar, int> corner{separation, static_cast<int>(i)};
      if (count < kMostCorners) {
        deepest[static_cast<size_t>(count++)] = corner;
      } else {
        auto* shallowest = std::max_element(deepest.begin(), deepest.end());
        if (corner < *shallowest) *shallowest = corner;
      }
    }
    btVector3 normal(0, 0, 0);
    normal[face.axis] = face.side;
    const btVector3 worldNormal = boxFrame.getBasis() * normal;
    for (int k = 0; k < count; ++k) {
      const auto [separation, index] = deepest[static_cast<size_t>(k)];
      btVector3 onFace = corners_[static_cast<size_t>(index)];
      onFace[face.axis] = face.side * half[face.axis];
      AddBoxContact(result, hullIsA, worldNormal, boxFrame * onFace, separation);
    }
    Refresh(result);
  }

 private:
  // Bullet's general search, on the same manifold.
  void General(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
               const btDispatcherInfo& info, btManifoldResult* result) {
    if (fallback_ == nullptr) {
      btCollisionAlgorithmConstructionInfo construction(m_dispatcher, 0);
      construction.m_manifold = manifold_;
      fallback_ = general_->CreateCollisionAlgorithm(construction, a, b);
    }
    fallback_->processCollision(a, b, info, result);
    Refresh(result);
  }

  btCollisionAlgorithmCreateFunc* general_;
  btCollisionAlgorithm* fallback_ = nullptr;
  std::vector<btVector3> corners_;
};

// The dispatcher's pool hands out blocks sized for Bullet's own algorithms.
static_assert(sizeof(HullBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

}  // namespace

btCollisionAlgorithm* HullBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HullBoxAlgorithm));
  return new (memory) HullBoxAlgorithm(info.m_manifold, info, a, b, general_);
}

}  // namespace ink::physics_detail
