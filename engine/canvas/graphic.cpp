/*
 * Works out a graphic's screen rectangle and opacity from its own object and the groups above it.
 */
#include "engine/canvas/graphic.hpp"

#include "engine/canvas/canvas_group.hpp"

namespace ink {

Rect Graphic::ScreenRect() const {
  if (const RectTransform* rect = Rectangle()) return rect->ScreenRect();
  const glm::vec3 p = GetGameObject().Position();
  return {{p.x, p.y}, {0.0f, 0.0f}};
}

float Graphic::EffectiveAlpha() const {
  return color.a * GroupAlpha(GetGameObject());
}

}  // namespace ink
