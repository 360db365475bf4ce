/*
 * Gathers a stroke's points apart from the renderer; UpdateLine hands over the whole list, setting
 * the position count first.
 */
#include "src/weapon/draw_line_renderer.hpp"

#include "engine/core/game_object.hpp"

namespace ink::game {

void DrawLineRenderer::Init() {
  points = {};
  lineRenderer = GetComponent<LineRenderer>();
}

void DrawLineRenderer::UpdateLine() {
  LineRenderer* line = lineRenderer.Get();
  if (!line) return;
  line->SetPositionCount(static_cast<int>(points.size()));
  line->SetPositions(points);
}

}  // namespace ink::game
