/*
 * Holds a curve's control points in world or local coordinates and hands out samples of the curve
 * in either. SetPoints and SetSpace raise onRebuild, and listeners then read the curve back
 * through the sampling methods. Each sampling call goes through Curve, so edits to the public type
 * and closed fields count from the next read, but listeners hear of them only when Rebuild is
 * called.
 */
#include "engine/geometry/spline_computer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/geometry/spline_fields.hpp"

namespace ink {

void SplineComputer::SetPoints(std::vector<SplinePoint> points) {
  spline_.SetPoints(std::move(points));
  Rebuild();
}

void SplineComputer::SetSpace(SplineSpace newSpace) {
  if (newSpace == space) return;
  const glm::mat4 localToWorld = GetGameObject().LocalToWorldMatrix();
  const glm::mat4 convert =
      newSpace == SplineSpace::World ? localToWorld : glm::inverse(localToWorld);
  const glm::mat3 linear(convert);
  // Tangent handles move as positions (w = 1), like the points. With the object at (10, 0, 0),
  // unturned and unscaled, local (1, 0, 0) becomes world (11, 0, 0).
  auto movePoint = [&](const glm::vec3& p) { return glm::vec3(convert * glm::vec4(p, 1.0f)); };
  for (SplinePoint& p : spline_.MutablePoints()) {
    p.position = movePoint(p.position);
    p.tangentIn = movePoint(p.tangentIn);
    p.tangentOut = movePoint(p.tangentOut);
    // The inverse transpose keeps normals perpendicular under uneven scale; a zero normal stays as
    // it is, since it has no direction to normalise.
    const glm::vec3 n = glm::transpose(glm::inverse(linear)) * p.normal;
    if (glm::dot(n, n) > 0.0f) p.normal = glm::normalize(n);
  }
  // Set before Rebuild, because listeners may sample at once and SplineToWorld reads it.
  space = newSpace;
  Rebuild();
}

void SplineComputer::Rebuild() {
  onRebuild.Invoke();
}

glm::mat4 SplineComputer::SplineToWorld() const {
  return space == SplineSpace::Local ? GetGameObject().LocalToWorldMatrix() : glm::mat4(1.0f);
}

const Spline& SplineComputer::Curve() const {
  spline_.SetType(splineType);
  spline_.SetClosed(closed);
  return spline_;
}

SplineSample SplineComputer::Evaluate(double percent) const {
  SplineSample s = Curve().Evaluate(percent);
  if (space == SplineSpace::Local) TransformSamples({&s, 1}, SplineToWorld());
  return s;
}

void SplineComputer::SampleInSplineSpace(std::vector<SplineSample>& out,
                                         int samplesPerSegment) const {
  Curve().Sample(samplesPerSegment > 0 ? samplesPerSegment : sampleRate, out);
}

void SplineComputer::Sample(std::vector<SplineSample>& out, int samplesPerSegment) const {
  SampleInSplineSpace(out, samplesPerSegment);
  if (space == SplineSpace::Local) TransformSamples(out, SplineToWorld());
}

void SplineComputer::VisitFields(FieldVisitor& v) {
  v("points", spline_.MutablePoints());
  v("space", space);
  v("splineType", splineType);
  v("sampleRate", sampleRate, Range{1, 64});
  v("closed", closed);
  v("onRebuild", onRebuild);
}

}  // namespace ink
