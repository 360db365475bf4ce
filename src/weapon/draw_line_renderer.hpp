#pragma once
// One stroke's points and the line that shows them while the player draws.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/line_renderer.hpp"

namespace ink::game {

class DrawLineRenderer : public Component {
 public:
  // The stroke's points in world space, in drawing order.
  std::vector<glm::vec3> points;
  Ref<LineRenderer> lineRenderer;

  // Starts an empty stroke and picks up the line renderer of this object.
  void Init();
  void AddPoint(const glm::vec3& point) { points.push_back(point); }
  // Pushes the points into the line renderer; a line without one stays undrawn.
  void UpdateLine();
};

}  // namespace ink::game
