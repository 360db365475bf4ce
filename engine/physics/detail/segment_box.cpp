/*
 * Finds where a point or segment comes nearest to an origin-centred box, and the cheapest way out
 * for a segment already inside. The segment search settles on a parameter along the segment, then
 * lets the point version fill in the rest of the result. At distance 0 the two closest points
 * coincide and give no direction, which is what the exit search supplies.
 */
#include "engine/physics/detail/segment_box.hpp"

#include <algorithm>
#include <array>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace ink::physics_detail {

SegmentBoxClosest ClosestPointBox(const glm::vec3& p, const glm::vec3& halfExtents) {
  SegmentBoxClosest out;
  out.onSegment = p;
  out.onBox = glm::clamp(p, -halfExtents, halfExtents);
  out.distance = glm::distance(p, out.onBox);
  return out;
}

SegmentBoxClosest ClosestSegmentBox(const glm::vec3& a, const glm::vec3& b,
                                    const glm::vec3& halfExtents) {
  const glm::vec3 d = b - a;
  // Where the segment crosses a face plane, the set of faces it lies outside of changes.
  std::array<float, 8> cuts{};
  int count = 0;
  cuts[count++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) continue;
    for (const float plane : {-halfExtents[i], halfExtents[i]}) {
      const float t = (plane - a[i]) / d[i];
      if (t > 0.0f && t < 1.0f) cuts[count++] = t;
    }
  }
  cuts[count++] = 1.0f;
  std::sort(cuts.begin(), cuts.begin() + count);

  float bestT = 0.0f;
  float best = -1.0f;
  for (int k = 0; k + 1 < count; ++k) {
    const float t0 = cuts[k];
    const float t1 = cuts[k + 1];
    // Outside a face, the squared distance grows as (a_i - plane + t d_i)^2; inside, it is 0.
    const float mid = 0.5f * (t0 + t1);
    // Half the derivative of the squared distance is quadratic * t + linear, so its root is the
    // minimum. With half extents 1, a = (1, 3, 0) and b = (3, 1, 0), the sums are 8 and -4, giving
    // t = 0.5.
    float quadratic = 0.0f;
    float linear = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float x = a[i] + mid * d[i];
      if (x > halfExtents[i]) {
        quadratic += d[i] * d[i];
        linear += d[i] * (a[i] - halfExtents[i]);
      } else if (x < -halfExtents[i]) {
        quadratic += d[i] * d[i];
        linear += d[i] * (a[i] + halfExtents[i]);
      }
    }
    // A zero quadratic means the distance is constant over this piece, so its start serves.
    const float t = quadratic > 0.0f ? std::clamp(-linear / quadratic, t0, t1) : t0;
    const glm::vec3 p = a + t * d;
    const glm::vec3 gap = p - glm::clamp(p, -halfExtents, halfExtents);
    const float squared = glm::dot(gap, gap);
    if (best < 0.0f || squared < best) {
      best = squared;
      bestT = t;
    }
  }
  SegmentBoxClosest out = ClosestPointBox(a + bestT * d, halfExtents);
  out.t = bestT;
  return out;
}

SegmentBoxExit ShallowestExit(const glm::vec3& a, const glm::vec3& b,
                              const glm::vec3& halfExtents) {
  SegmentBoxExit out;
  bool first = true;
  for (int i = 0; i < 3; ++i) {
    for (const float side : {-1.0f, 1.0f}) {
      // Moving out through this face, the end lowest below it must rise to the face plane.
      const float lowA = side * a[i];
      const float lowB = side * b[i];
      const float depth = halfExtents[i] - std::min(lowA, lowB);
      if (first || depth < out.depth) {
        first = false;
        out.depth = depth;
        out.normal = glm::vec3(0.0f);
        out.normal[i] = side;
        // Level ends count as the first one.
        out.deepestT = lowA <= lowB ? 0.0f : 1.0f;
      }
    }
  }
  return out;
}

}  // namespace ink::physics_detail
