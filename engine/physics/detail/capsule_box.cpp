#include "engine/physics/detail/capsule_box.hpp"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <cmath>
#include <glm/common.hpp>

#include "engine/physics/detail/box_contact_algorithm.hpp"
#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/detail/segment_box.hpp"

namespace ink::physics_detail {
namespace {

// Ends of the segment closer than this (as a share of its length) to the closest point add no
// contact of their own.
constexpr float kDistinctEnd = 0.05f;

class CapsuleBoxAlgorithm final : public BoxContactAlgorithm {
 public:
  using BoxContactAlgorithm::BoxContactAlgorithm;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& /*info*/, btManifoldResult* result) override {
    result->setPersistentManifold(manifold_);
    const bool capsuleIsA = a->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* capsuleSide = capsuleIsA ? a : b;
    const btCollisionObjectWrapper* boxSide = capsuleIsA ? b : a;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleSide->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
    const btTransform& boxFrame = boxSide->getWorldTransform();

    // Everything in the box's frame: the capsule is its core segment grown by its radius.
    btVector3 halfAxis(0, 0, 0);
    halfAxis[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btTransform toBox = boxFrame.inverseTimes(capsuleSide->getWorldTransform());
    const glm::vec3 ends[2] = {ToGlm(toBox * -halfAxis), ToGlm(toBox * halfAxis)};
    const glm::vec3 half = ToGlm(box->getHalfExtentsWithMargin());
    const float radius = capsule->getRadius();
    const float reach = radius + manifold_->getContactBreakingThreshold();

    // A point on the box with its outward normal, and how far the capsule's surface is from it
    // (negative: overlapping).
    auto add = [&](const glm::vec3& onBox, const glm::vec3& normal, float separation) {
      AddBoxContact(result, capsuleIsA, boxFrame.getBasis() * ToBt(normal), boxFrame * ToBt(onBox),
                    separation);
    };

    const SegmentBoxClosest closest = ClosestSegmentBox(ends[0], ends[1], half);
    if (closest.distance > SIMD_EPSILON) {
      if (closest.distance < reach)
        add(closest.onBox, (closest.onSegment - closest.onBox) / closest.distance,
            closest.distance - radius);
      // A limb lying along a face rests on both its ends.
      for (int end = 0; end < 2; ++end) {
        if (std::abs(closest.t - static_cast<float>(end)) < kDistinctEnd) continue;
        const SegmentBoxClosest near = ClosestPointBox(ends[end], half);
        if (near.distance > SIMD_EPSILON && near.distance < reach)
          add(near.onBox, (near.onSegment - near.onBox) / near.distance, near.distance - radius);
      }
    } else {
      // The core reaches into the box (a fast limb went deep): push it out through the nearest
      // face.
      const SegmentBoxExit exit = ShallowestExit(ends[0], ends[1], half);
      const glm::vec3 deepest = ends[exit.deepestT > 0.5f ? 1 : 0];
      glm::vec3 onFace = glm::clamp(deepest, -half, half);
      for (int i = 0; i < 3; ++i)
        if (exit.normal[i] != 0.0f) onFace[i] = exit.normal[i] * half[i];
      add(onFace, exit.normal, -(exit.depth + radius));
    }
    Refresh(result);
  }
};

// The dispatcher's pool hands out blocks sized for Bullet's own algorithms.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

}  // namespace

btCollisionAlgorithm* CapsuleBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  return new (memory) CapsuleBoxAlgorithm(info.m_manifold, info, a, b);
}

}  // namespace ink::physics_detail
