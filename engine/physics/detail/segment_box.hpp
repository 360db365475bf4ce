#pragma once
// Closest points of a line segment and a box, in the box's own frame: the core of a capsule
// against a box collider, worked out in closed form.
#include <glm/vec3.hpp>

namespace ink::physics_detail {

struct SegmentBoxClosest {
  float t = 0.0f;         // along the segment, 0 at `a` and 1 at `b`
  glm::vec3 onSegment{};  // a + t (b - a)
  glm::vec3 onBox{};      // the box point nearest to onSegment
  float distance = 0.0f;  // 0 when the segment touches or enters the box
};

// The box spans -halfExtents..halfExtents. Exact: the squared distance is convex and piecewise
// quadratic along the segment, with its pieces split where the segment crosses a face plane.
SegmentBoxClosest ClosestSegmentBox(const glm::vec3& a, const glm::vec3& b,
                                    const glm::vec3& halfExtents);

// The box point nearest to `p`, and its distance (0 inside).
SegmentBoxClosest ClosestPointBox(const glm::vec3& p, const glm::vec3& halfExtents);

// The shortest move along a face normal that takes the whole segment out of the box, for a
// segment that reaches inside: the face's outward normal and how far the segment must move.
struct SegmentBoxExit {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float depth = 0.0f;
  float deepestT = 0.0f;  // the end of the segment deepest below that face
};
SegmentBoxExit ShallowestExit(const glm::vec3& a, const glm::vec3& b, const glm::vec3& halfExtents);

}  // namespace ink::physics_detail
