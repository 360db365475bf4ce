#pragma once
// The bot's strokes: lines, zigzags, loops and stars, small or large, laid out inside the
// drawing band and cut into the positions a finger reaches frame by frame, at a finger's pace and
// with a finger's slips.

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "src/bot/human_habits.hpp"

namespace ink {
class Random;
}

namespace ink::game {

enum class StrokeShape { Line, Zigzag, Loop, Star };

std::string_view StrokeShapeName(StrokeShape shape);

// What went wrong with a stroke, if anything.
enum class StrokeSlip {
  None,
  LiftedEarly,  // the finger came off before 15 % of the ink was spent: the game drops it
  DrawnSmall,   // the shape came out at about half the size meant
};

// A screen rectangle in pixels, y down.
struct ScreenBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  glm::vec2 Size() const { return max - min; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
  }
};

struct StrokeSizing {
  ScreenBox band;               // where the finger may go
  float pixelsPerUnit = 60.0f;  // screen pixels per world unit on the drawing surface
  float inkUnits = 4.0f;        // the ink budget of one stroke, in world units
};

struct Stroke {
  StrokeShape shape = StrokeShape::Line;
  bool large = false;  // meant large; a slip may have made it smaller
  StrokeSlip slip = StrokeSlip::None;
  // One finger position per frame: pressed at the first, released at the last.
  std::vector<glm::vec2> positions;
};

// The corners of a shape around the origin, its longest extent about 1 (unit size), unrotated.
std::vector<glm::vec2> ShapeOutline(StrokeShape shape);

// Picks a shape and a size and draws it at a random place and angle inside the band, in the
// time a finger takes (`frameSeconds` a position). A small stroke spends about half the ink on a
// compact shape; a large one spends nearly all of it and spans more than twice as far.
Stroke PlanStroke(Random& random, const StrokeSizing& sizing, const HumanHabits& habits,
                  float frameSeconds);

// The ink the weapon builder charges for a stroke, in world units: the first segment is free and
// nothing more is counted once the budget is spent.
float StrokeInk(const std::vector<glm::vec2>& positions, const StrokeSizing& sizing);

// Positions along a polyline `speed` pixels apart (the last corner included).
std::vector<glm::vec2> WalkPolyline(const std::vector<glm::vec2>& corners, float speed);

float PolylineLength(const std::vector<glm::vec2>& corners);

}  // namespace ink::game
