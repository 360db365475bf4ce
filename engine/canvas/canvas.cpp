/*
 * Fits a user interface to the screen. ScaleFactorFor derives the scale from the screen and the
 * reference resolution, Relayout applies it to the root object and then places the rectangles
 * below, and EnsureLayout repeats that only when the result would differ.
 */
#include "engine/canvas/canvas.hpp"

#include <cmath>

#include "engine/canvas/canvas_system.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/core/engine.hpp"

namespace ink {

bool Canvas::IsRoot() const {
  for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

// For a 1080 x 960 screen, a 540 x 960 reference and a match of 0.5, the logarithms are 1 and 0,
// their blend 0.5 and the scale about 1.41. Sizes that are not positive give 1, which also keeps
// Size from dividing by zero.
float Canvas::ScaleFactorFor(glm::vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  const float byWidth = std::log2(screen.x / referenceResolution.x);
  const float byHeight = std::log2(screen.y / referenceResolution.y);
  const float m = std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f);
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

glm::vec2 Canvas::ScreenPixels() const {
  const Engine& e = GetEngine();
  return {static_cast<float>(e.ScreenWidth()), static_cast<float>(e.ScreenHeight())};
}

float Canvas::ScaleFactor() const {
  return ScaleFactorFor(ScreenPixels());
}

glm::vec2 Canvas::Size() const {
  return ScreenPixels() / ScaleFactor();
}

void Canvas::Awake() {
  GetScene().GetSystem<CanvasSystem>().Register(this);
  Relayout();
}

void Canvas::EnsureLayout() {
  // The scale is compared as well, since it can change on the same screen when the reference or
  // the match does.
  if (ScreenPixels() != laidOutFor_ || ScaleFactor() != laidOutScale_) Relayout();
}

void Canvas::Relayout() {
  laidOutFor_ = ScreenPixels();
  laidOutScale_ = ScaleFactor();
  if (IsRoot()) {
    GameObject& go = GetGameObject();
    go.SetRotation(glm::quat(1, 0, 0, 0));
    go.SetPosition({0.0f, 0.0f, 0.0f});
    go.SetLocalScale({laidOutScale_, laidOutScale_, 1.0f});
  }
  RectTransform::RelayoutBelow(GetGameObject());
}

std::vector<Graphic*> Canvas::Graphics() const {
  std::vector<Graphic*> out;
  GetGameObject().CollectInChildren(false, [&](Component* c) {
    auto* g = dynamic_cast<Graphic*>(c);
    if (g && g->Enabled()) out.push_back(g);
  });
  return out;
}

}  // namespace ink
