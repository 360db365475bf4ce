#include "engine/physics/detail/capsule_box.hpp"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <cmath>
#include <glm/common.hpp>

#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/detail/manifold_algorithm.hpp"
#include "engine/physics/detail/segment_box.hpp"

namespace ink::physics_detail {
namespace {

// Ends of the segment closer than this (as a share of its length) to the closest point add no
// contact of their own.
constexpr float kDistinctEnd = 0.05f;

// A capsule seen from a box: its core segment's ends in the box's frame, and its radius.
struct CapsuleInBox {
  glm::vec3 ends[2];
  glm::vec3 half;  // the box's half extents
  float radius;
};

CapsuleInBox Place(const btCapsuleShape& capsule, const btTransform& capsuleFrame,
                   const btBoxShape& box, const btTransform& boxFrame) {
  btVector3 halfAxis(0, 0, 0);
  halfAxis[capsule.getUpAxis()] = capsule.getHalfHeight();
  const btTransform toBox = boxFrame.inverseTimes(capsuleFrame);
  return {{ToGlm(toBox * -halfAxis), ToGlm(toBox * halfAxis)},
          ToGlm(box.getHalfExtentsWithMargin()),
          capsule.getRadius()};
}

// Where the capsule comes nearest to the box or reaches deepest into it, in the box's frame.
struct Nearest {
  glm::vec3 onBox;
  glm::vec3 normal;         // the box's outward normal there
  float separation = 0.0f;  // of the capsule's surface (negative: overlapping)
  float t = 0.0f;           // along the core, or -1 when the core reaches into the box
};

Nearest NearestApproach(const CapsuleInBox& c) {
  const SegmentBoxClosest closest = ClosestSegmentBox(c.ends[0], c.ends[1], c.half);
  if (closest.distance > SIMD_EPSILON)
    return {closest.onBox, (closest.onSegment - closest.onBox) / closest.distance,
            closest.distance - c.radius, closest.t};
  // The core reaches into the box (a fast limb went deep): out through the nearest face.
  const SegmentBoxExit exit = ShallowestExit(c.ends[0], c.ends[1], c.half);
  glm::vec3 onFace = glm::clamp(c.ends[exit.deepestT > 0.5f ? 1 : 0], -c.half, c.half);
  for (int i = 0; i < 3; ++i)
    if (exit.normal[i] != 0.0f) onFace[i] = exit.normal[i] * c.half[i];
  return {onFace, exit.normal, -(exit.depth + c.radius), -1.0f};
}

class CapsuleBoxAlgorithm final : public ManifoldAlgorithm {
 public:
  using ManifoldAlgorithm::ManifoldAlgorithm;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& /*info*/, btManifoldResult* result) override {
    result->setPersistentManifold(manifold_);
    const bool capsuleIsA = a->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* capsuleSide = capsuleIsA ? a : b;
    const btCollisionObjectWrapper* boxSide = capsuleIsA ? b : a;
    const btTransform& boxFrame = boxSide->getWorldTransform();
    const CapsuleInBox c =
        Place(*static_cast<const btCapsuleShape*>(capsuleSide->getCollisionShape()),
              capsuleSide->getWorldTransform(),
              *static_cast<const btBoxShape*>(boxSide->getCollisionShape()), boxFrame);
    const float threshold = manifold_->getContactBreakingThreshold();
    auto add = [&](const glm::vec3& onBox, const glm::vec3& normal, float separation) {
      if (separation >= threshold) return;
      AddBoxContact(result, capsuleIsA, boxFrame.getBasis() * ToBt(normal), boxFrame * ToBt(onBox),
                    separation);
    };

    const Nearest nearest = NearestApproach(c);
    add(nearest.onBox, nearest.normal, nearest.separation);
    if (nearest.t >= 0.0f) {
      // A limb lying along a face rests on both its ends.
      for (int end = 0; end < 2; ++end) {
        if (std::abs(nearest.t - static_cast<float>(end)) < kDistinctEnd) continue;
        const SegmentBoxClosest near = ClosestPointBox(c.ends[end], c.half);
        if (near.distance > SIMD_EPSILON)
          add(near.onBox, (near.onSegment - near.onBox) / near.distance, near.distance - c.radius);
      }
    }
    Refresh(result);
  }
};

// The dispatcher's pool hands out blocks sized for Bullet's own algorithms.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

}  // namespace

BoxContactPoint NearestCapsuleBox(const btCapsuleShape& capsule, const btTransform& capsuleFrame,
                                  const btBoxShape& box, const btTransform& boxFrame) {
  const Nearest nearest = NearestApproach(Place(capsule, capsuleFrame, box, boxFrame));
  return {boxFrame.getBasis() * ToBt(nearest.normal), boxFrame * ToBt(nearest.onBox),
          nearest.separation};
}

btCollisionAlgorithm* CapsuleBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  return new (memory) CapsuleBoxAlgorithm(info.m_manifold, info, a, b);
}

}  // namespace ink::physics_detail
