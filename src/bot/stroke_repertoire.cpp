#include "src/bot/stroke_repertoire.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/random.hpp"

namespace ink::game {

namespace {

constexpr float kPi = 3.14159265f;
// A small stroke must still spend the 15 % of ink that makes a weapon, with room to spare for
// the free first segment.
constexpr float kSmallInkShare = 0.35f;
constexpr float kBandMargin = 12.0f;  // pixels kept clear of the band's edges

glm::vec2 Rotate(glm::vec2 p, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace

std::string_view StrokeShapeName(StrokeShape shape) {
  switch (shape) {
    case StrokeShape::Line:
      return "line";
    case StrokeShape::Zigzag:
      return "zigzag";
    case StrokeShape::Loop:
      return "loop";
    case StrokeShape::Star:
      return "star";
  }
  return "line";
}

std::vector<glm::vec2> ShapeOutline(StrokeShape shape) {
  std::vector<glm::vec2> corners;
  switch (shape) {
    case StrokeShape::Line:
      corners = {{-0.5f, 0.0f}, {0.5f, 0.0f}};
      break;
    case StrokeShape::Zigzag:
      for (int i = 0; i <= 5; ++i)
        corners.emplace_back(-0.5f + 0.2f * static_cast<float>(i), i % 2 == 0 ? -0.2f : 0.2f);
      break;
    case StrokeShape::Loop:
      // A little more than one turn, so the end crosses the start as a hand-drawn loop does.
      for (int i = 0; i <= 26; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 24.0f;
        corners.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a));
      }
      break;
    case StrokeShape::Star:
      // A pentagram drawn in one go: every second point of a pentagon.
      for (int i = 0; i <= 5; ++i) {
        const float a = -kPi / 2.0f + 4.0f * kPi * static_cast<float>(i) / 5.0f;
        corners.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a));
      }
      break;
  }
  return corners;
}

float PolylineLength(const std::vector<glm::vec2>& corners) {
  float length = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

std::vector<glm::vec2> WalkPolyline(const std::vector<glm::vec2>& corners, float speed) {
  std::vector<glm::vec2> out;
  if (corners.empty() || speed <= 0.0f) return out;
  out.push_back(corners.front());
  float carried = 0.0f;  // distance walked since the last position put out
  for (size_t i = 1; i < corners.size(); ++i) {
    const glm::vec2 from = corners[i - 1];
    const float segment = glm::distance(from, corners[i]);
    if (segment <= 0.0f) continue;
    const glm::vec2 dir = (corners[i] - from) / segment;
    float along = speed - carried;
    while (along <= segment) {
      out.push_back(from + dir * along);
      along += speed;
    }
    carried = segment - (along - speed);
  }
  if (glm::distance(out.back(), corners.back()) > 1e-3f) out.push_back(corners.back());
  return out;
}

Stroke PlanStroke(Random& random, const StrokeSizing& sizing) {
  Stroke stroke;
  stroke.shape = static_cast<StrokeShape>(random.Range(0, 4));
  stroke.large = random.Range(0, 2) == 1;
  const std::vector<glm::vec2> unit = ShapeOutline(stroke.shape);
  const float unitLength = PolylineLength(unit);

  // Span in world units: a compact weapon, or one more than twice as wide.
  float span = stroke.large ? random.Range(2.2f, 2.8f) : random.Range(0.8f, 1.1f);
  if (!stroke.large) span = std::max(span, kSmallInkShare * sizing.inkUnits / unitLength);
  const float angle = random.Range(0.0f, 2.0f * kPi);

  std::vector<glm::vec2> turned;
  turned.reserve(unit.size());
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2& p : unit) {
    turned.push_back(Rotate(p, angle));
    lo = glm::min(lo, turned.back());
    hi = glm::max(hi, turned.back());
  }
  // Shrunk when the band is too small for it at this angle.
  const glm::vec2 room = sizing.band.Size() - 2.0f * kBandMargin;
  float scale = span * sizing.pixelsPerUnit;
  const glm::vec2 extent = hi - lo;
  if (extent.x > 0.0f) scale = std::min(scale, room.x / extent.x);
  if (extent.y > 0.0f) scale = std::min(scale, room.y / extent.y);
  scale = std::max(scale, 1.0f);

  // A random place where the whole shape fits.
  const glm::vec2 freeMin = sizing.band.min + kBandMargin - lo * scale;
  const glm::vec2 freeMax = sizing.band.max - kBandMargin - hi * scale;
  const glm::vec2 centre{random.Range(freeMin.x, std::max(freeMin.x, freeMax.x)),
                         random.Range(freeMin.y, std::max(freeMin.y, freeMax.y))};
  std::vector<glm::vec2> corners;
  corners.reserve(turned.size());
  for (const glm::vec2& p : turned) corners.push_back(centre + p * scale);

  const float speed = random.Range(9.0f, 15.0f);  // pixels per frame: a quick, human hand
  stroke.positions = WalkPolyline(corners, speed);
  return stroke;
}

}  // namespace ink::game
