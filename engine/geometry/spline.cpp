/*
 * Turns control points into cubic Bezier segments and evaluates them. SegmentAt picks the four
 * control positions by spline and point type, and EvaluateSegment blends position, tangent and
 * point attributes at one parameter. Evaluate maps a fraction of the whole curve to a segment,
 * while Sample walks the segments in order, building each one's handles once for its run of
 * samples.
 */
#include "engine/geometry/spline.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/math.hpp"

namespace ink {

namespace {

// A Linear point returns its own position, which collapses the handle and leaves a corner. A
// mirrored point at x = 2 with its in handle at 1 gives 3.
glm::vec3 MirroredOut(const SplinePoint& p) {
  switch (p.type) {
    case SplinePointType::SmoothMirrored:
      return 2.0f * p.position - p.tangentIn;
    case SplinePointType::Free:
      return p.tangentOut;
    case SplinePointType::Linear:
      break;
  }
  return p.position;
}

glm::vec3 InHandle(const SplinePoint& p) {
  return p.type == SplinePointType::Linear ? p.position : p.tangentIn;
}

}  // namespace

// Four points make three segments when open and four when closed, the last one leading back to the
// first point.
int Spline::SegmentCount() const {
  const int n = static_cast<int>(points_.size());
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

// Needs at least two points and an index below SegmentCount(); the modulo matters only for the
// closing segment. Handles start collapsed on the end points, so a case that leaves one alone gets
// a corner there.
Spline::Segment Spline::SegmentAt(int index) const {
  const int n = static_cast<int>(points_.size());
  const SplinePoint& a = points_[index];
  const SplinePoint& b = points_[(index + 1) % n];
  Segment s{a.position, a.position, b.position, b.position};
  switch (type_) {
    case SplineType::Linear:
      // Handles at the chord's thirds make the cubic exactly the straight, evenly paced line.
      s.h0 = a.position + (b.position - a.position) / 3.0f;
      s.h1 = b.position - (b.position - a.position) / 3.0f;
      break;
    case SplineType::Bezier:
      s.h0 = MirroredOut(a);
      s.h1 = InHandle(b);
      break;
    case SplineType::CatmullRom: {
      // Open ends mirror their only neighbour, so the end tangent points along the first chord.
      auto neighbour = [&](int i) -> glm::vec3 {
        // Here i runs from -1 to n + 1, so adding n before the modulo keeps it from going
        // negative.
        if (closed_) return points_[(i + n) % n].position;
        if (i < 0) return 2.0f * points_[0].position - points_[1].position;
        if (i >= n) return 2.0f * points_[n - 1].position - points_[n - 2].position;
        return points_[i].position;
      };
      // The tangent is half the span between the neighbours and a Bezier handle sits a third of it
      // away, hence the sixth. With points at x = 0, 1, 2, 3, segment 1 gets handles at 1.33 and
      // 1.67.
      if (a.type != SplinePointType::Linear)
        s.h0 = a.position + (neighbour(index + 1) - neighbour(index - 1)) / 6.0f;
      if (b.type != SplinePointType::Linear)
        s.h1 = b.position - (neighbour(index + 2) - neighbour(index)) / 6.0f;
      break;
    }
  }
  return s;
}

SplineSample Spline::EvaluateSegment(int index, const Segment& s, float t) const {
  const int n = static_cast<int>(points_.size());
  const SplinePoint& a = points_[index];
  const SplinePoint& b = points_[(index + 1) % n];
  const float u = 1.0f - t;

  SplineSample out;
  out.position =
      u * u * u * s.p0 + 3.0f * u * u * t * s.h0 + 3.0f * u * t * t * s.h1 + t * t * t * s.p1;
  const glm::vec3 derivative =
      3.0f * u * u * (s.h0 - s.p0) + 6.0f * u * t * (s.h1 - s.h0) + 3.0f * t * t * (s.p1 - s.h1);
  // A collapsed handle gives a zero derivative at the very end; the chord is the honest direction.
  out.tangent = SafeNormalize(derivative, SafeNormalize(s.p1 - s.p0, glm::vec3(0, 0, 1)));
  // Opposite normals cancel halfway, and the start point's normal then stands in.
  out.normal = SafeNormalize(glm::mix(a.normal, b.normal, t), a.normal);
  out.color = Color(glm::mix(a.color.ToVec4(), b.color.ToVec4(), t));
  out.size = a.size + (b.size - a.size) * t;
  out.percent = (index + static_cast<double>(t)) / SegmentCount();
  return out;
}

SplineSample Spline::Evaluate(double percent) const {
  if (points_.empty()) return {};
  const int segments = SegmentCount();
  if (segments == 0) {
    const SplinePoint& p = points_.front();
    return {p.position, glm::vec3(0, 0, 1), p.normal, p.color, p.size, 0.0};
  }
  const double u = std::clamp(percent, 0.0, 1.0) * segments;
  // At percent 1, u equals the segment count; the cap keeps the last segment and leaves t = 1.
  // With four segments, 0.625 gives segment 2 at t = 0.5.
  const int index = std::min(static_cast<int>(u), segments - 1);
  return EvaluateSegment(index, SegmentAt(index), static_cast<float>(u - index));
}

void Spline::Sample(int samplesPerSegment, std::vector<SplineSample>& out) const {
  out.clear();
  if (points_.empty()) return;
  const int segments = SegmentCount();
  if (segments == 0) {
    out.push_back(Evaluate(0.0));
    return;
  }
  const int rate = std::max(1, samplesPerSegment);
  out.reserve(static_cast<size_t>(segments) * rate + 1);
  const float step = 1.0f / static_cast<float>(rate);
  for (int i = 0; i < segments; ++i) {
    const Segment segment = SegmentAt(i);
    // Stops short of t = 1, because that position is the next segment's start and would appear
    // twice. Three segments at rate 4 give 12 samples here, plus the end point below.
    for (int k = 0; k < rate; ++k) out.push_back(EvaluateSegment(i, segment, k * step));
  }
  out.push_back(EvaluateSegment(segments - 1, SegmentAt(segments - 1), 1.0f));
}

void TransformSamples(std::span<SplineSample> samples, const glm::mat4& matrix) {
  const glm::mat3 linear(matrix);
  // The inverse transpose keeps normals perpendicular to the surface under uneven scale; it needs
  // an invertible matrix. Sample sizes are not scaled.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  for (SplineSample& s : samples) {
    s.position = glm::vec3(matrix * glm::vec4(s.position, 1.0f));
    s.tangent = SafeNormalize(linear * s.tangent, s.tangent);
    s.normal = SafeNormalize(normalMatrix * s.normal, s.normal);
  }
}

}  // namespace ink
