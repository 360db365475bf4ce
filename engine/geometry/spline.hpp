#pragma once
// A curve through a stroke's control points. Every segment is a cubic Bezier; the spline type
// decides where the handles come from (automatic Catmull-Rom handles, the points' own handles,
// or none for straight segments).
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/enum_names.hpp"
#include "engine/math/color.hpp"

namespace ink {

// How a point's two handles relate.
enum class SplinePointType {
  SmoothMirrored,  // the out handle is the in handle mirrored through the point (what strokes use)
  Free,            // both handles as given
  Linear,          // no handles: the curve has a corner here
};
INK_ENUM_NAMES(SplinePointType, "SmoothMirrored", "Free", "Linear")

// Where the segment handles come from.
enum class SplineType {
  CatmullRom,  // automatic mirrored handles: the curve passes smoothly through every point
  Bezier,      // the points' own handles
  Linear,      // straight segments
};
INK_ENUM_NAMES(SplineType, "CatmullRom", "Bezier", "Linear")

struct SplinePoint {
  SplinePointType type = SplinePointType::SmoothMirrored;
  glm::vec3 position{0.0f};
  Color color = Color::White();
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float size = 1.0f;           // scales the tube radius at this point
  glm::vec3 tangentIn{0.0f};   // handle position before the point (Bezier splines)
  glm::vec3 tangentOut{0.0f};  // handle position after the point (ignored when mirrored)
};

// One evaluated position on the curve, with the point attributes interpolated.
struct SplineSample {
  glm::vec3 position{0.0f};
  glm::vec3 tangent{0.0f, 0.0f, 1.0f};  // unit direction of travel
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  Color color = Color::White();
  float size = 1.0f;
  double percent = 0.0;  // 0 at the first point, 1 at the last
};

class Spline {
 public:
  Spline() = default;
  explicit Spline(std::vector<SplinePoint> points, SplineType type = SplineType::CatmullRom)
      : points_(std::move(points)), type_(type) {}

  const std::vector<SplinePoint>& Points() const { return points_; }
  std::vector<SplinePoint>& MutablePoints() { return points_; }
  void SetPoints(std::vector<SplinePoint> points) { points_ = std::move(points); }

  SplineType Type() const { return type_; }
  void SetType(SplineType type) { type_ = type; }
  bool Closed() const { return closed_; }
  void SetClosed(bool closed) { closed_ = closed; }

  int SegmentCount() const;

  // The curve at `percent` in [0, 1]; each segment takes an equal share of the range.
  SplineSample Evaluate(double percent) const;

  // `samplesPerSegment` evenly spaced samples per segment plus the end point, into `out`
  // (reusing its storage). A single point gives one sample; no points give none.
  void Sample(int samplesPerSegment, std::vector<SplineSample>& out) const;

 private:
  struct Segment {
    glm::vec3 p0, h0, h1, p1;
  };
  Segment SegmentAt(int index) const;
  SplineSample EvaluateSegment(int index, const Segment& segment, float t) const;

  std::vector<SplinePoint> points_;
  SplineType type_ = SplineType::CatmullRom;
  bool closed_ = false;
};

// Moves samples by a matrix (local to world and the like); tangents and normals stay unit length.
void TransformSamples(std::span<SplineSample> samples, const glm::mat4& matrix);

}  // namespace ink
