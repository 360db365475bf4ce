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
constexpr float kInkOverrun = 1.05f;  // the stroke's length against the ink it can spend

glm::vec2 Rotate(glm::vec2 p, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// The polyline up to `length` along it.
std::vector<glm::vec2> TrimPolyline(const std::vector<glm::vec2>& corners, float length) {
  std::vector<glm::vec2> out;
  if (corners.empty()) return out;
  out.push_back(corners.front());
  for (size_t i = 1; i < corners.size() && length > 0.0f; ++i) {
    const float segment = glm::distance(corners[i - 1], corners[i]);
    if (segment <= length) {
      out.push_back(corners[i]);
    } else {
      out.push_back(corners[i - 1] + (corners[i] - corners[i - 1]) * (length / segment));
    }
    length -= segment;
  }
  return out;
}

StrokeSlip PickSlip(Random& random, const HumanHabits& habits) {
  const float roll = random.Value();
  if (roll < habits.liftedEarlyChance) return StrokeSlip::LiftedEarly;
  if (roll < habits.liftedEarlyChance + habits.drawnSmallChance) return StrokeSlip::DrawnSmall;
  return StrokeSlip::None;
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

float StrokeInk(const std::vector<glm::vec2>& positions, const StrokeSizing& sizing) {
  float ink = 0.0f;
  for (size_t i = 2; i < positions.size(); ++i)
    ink += glm::distance(positions[i - 1], positions[i]) / sizing.pixelsPerUnit;
  return std::min(ink, sizing.inkUnits);
}

Stroke PlanStroke(Random& random, const StrokeSizing& sizing, const HumanHabits& habits,
                  float frameSeconds) {
  Stroke stroke;
  stroke.shape = static_cast<StrokeShape>(random.Range(0, 4));
  stroke.large = random.Range(0, 2) == 1;
  stroke.slip = PickSlip(random, habits);
  const std::vector<glm::vec2> unit = ShapeOutline(stroke.shape);
  const float unitLength = PolylineLength(unit);

  // Span in world units: a compact weapon, or one more than twice as wide.
  float span = stroke.large ? random.Range(2.2f, 2.8f) : random.Range(0.8f, 1.1f);
  if (!stroke.large) span = std::max(span, kSmallInkShare * sizing.inkUnits / unitLength);
  if (stroke.slip == StrokeSlip::DrawnSmall) span *= random.Range(0.4f, 0.6f);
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
  // The finger lifts as the ink bar runs dry, a little past the end of the ink.
  corners = TrimPolyline(corners, kInkOverrun * sizing.inkUnits * sizing.pixelsPerUnit);

  // Touch to lift: small strokes toward the quick end, large ones toward the slow end.
  const float pace = stroke.large ? random.Range(0.35f, 1.0f) : random.Range(0.0f, 0.65f);
  const float seconds =
      habits.strokeShortest + (habits.strokeLongest - habits.strokeShortest) * pace;
  const int frames = std::max(3, static_cast<int>(std::lround(seconds / frameSeconds)));
  int restFrames = 0;
  float restAlong = 0.0f;  // how far along the stroke the finger rests
  if (corners.size() > 2 && random.Value() < habits.pauseChance) {
    const size_t corner =
        static_cast<size_t>(random.Range(1, static_cast<int>(corners.size()) - 1));
    restAlong = PolylineLength({corners.begin(), corners.begin() + static_cast<long>(corner) + 1});
    restFrames = std::min(frames / 3,
                          static_cast<int>(std::lround(random.Range(0.08f, 0.25f) / frameSeconds)));
  }
  // Positions run from the touch to the lift, one a frame.
  const float step = PolylineLength(corners) / static_cast<float>(frames - restFrames - 1);
  stroke.positions = WalkPolyline(corners, std::max(step, 0.5f));
  if (restFrames > 0) {
    const auto at = std::min(stroke.positions.size() - 1,
                             static_cast<size_t>(std::lround(restAlong / std::max(step, 0.5f))));
    stroke.positions.insert(stroke.positions.begin() + static_cast<long>(at),
                            static_cast<size_t>(restFrames), stroke.positions[at]);
  }
  if (stroke.slip == StrokeSlip::LiftedEarly) {
    // Off after a sliver of ink, well short of what makes a weapon.
    const float lift = random.Range(0.0f, 0.1f) * sizing.inkUnits;
    float ink = 0.0f;  // charged from the third position on, as the builder does
    size_t keep = 2;
    for (; keep < stroke.positions.size(); ++keep) {
      ink +=
          glm::distance(stroke.positions[keep - 1], stroke.positions[keep]) / sizing.pixelsPerUnit;
      if (ink > lift) break;
    }
    stroke.positions.resize(std::min(keep, stroke.positions.size()));
  }
  return stroke;
}

}  // namespace ink::game
