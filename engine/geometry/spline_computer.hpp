#pragma once
// The spline component: holds a stroke's control points and tells its users (the tube on a
// child object) when the curve changes.
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/component.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/core/event.hpp"
#include "engine/geometry/spline.hpp"

namespace ink {

// Which coordinates the control points are written in.
enum class SplineSpace {
  World = 0,  // scene coordinates: the curve stays put when the object moves
  Local = 1,  // the object's own coordinates: the curve moves with the object
};
INK_ENUM_NAMES(SplineSpace, "World", "Local")

class SplineComputer : public Component {
 public:
  SplineSpace space = SplineSpace::World;
  SplineType splineType = SplineType::CatmullRom;  // ("type" names the component in content)
  int sampleRate = 4;  // samples per segment (a thinned stroke is dense already)
  bool closed = false;
  // Raised after every change of the curve (SetPoints, SetSpace, Rebuild).
  Event<> onRebuild;

  // Replaces the control points (in `space` coordinates) and rebuilds the users at once.
  void SetPoints(std::vector<SplinePoint> points);
  const std::vector<SplinePoint>& GetPoints() const { return spline_.Points(); }
  // Switches coordinates, converting the points so that the curve stays where it is.
  void SetSpace(SplineSpace newSpace);
  // Tells the users that fields were edited directly.
  void Rebuild();

  // From the points' coordinates to world coordinates.
  glm::mat4 SplineToWorld() const;
  // The curve at `percent` in [0, 1], in world coordinates.
  SplineSample Evaluate(double percent) const;
  // Evenly spaced samples in the points' own coordinates (samplesPerSegment <= 0: sampleRate).
  void SampleInSplineSpace(std::vector<SplineSample>& out, int samplesPerSegment = 0) const;
  // The same in world coordinates.
  void Sample(std::vector<SplineSample>& out, int samplesPerSegment = 0) const;
  // The curve itself, in the points' own coordinates.
  const Spline& Curve() const;

  void VisitFields(FieldVisitor& v) override;

 private:
  mutable Spline spline_;  // holds the points; type and closed are synced on use
};

}  // namespace ink
