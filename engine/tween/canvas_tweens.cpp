/*
 * Animates properties of canvas elements by pairing a getter and a setter in a value tween.
 * MakeTargeted ties the tween to the component's lifetime, and Start hands it to the runner of the
 * component's engine. The lambdas keep plain pointers, which relies on the tween core checking its
 * target before it renders.
 */
#include "engine/tween/canvas_tweens.hpp"

#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/tween/detail/targeted.hpp"

namespace ink {

using tween_detail::MakeTargeted;
using tween_detail::Start;

// Writes all four channels, so a DOFade running on the same graphic competes with it for the
// alpha.
Tween DOColor(Graphic& graphic, const Color& to, float duration) {
  Graphic* g = &graphic;
  return Start(graphic, MakeTargeted<Color>(
                            graphic, [g] { return g->color; },
                            [g](const Color& c) { g->color = c; }, to, duration));
}

Tween DOFade(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  return Start(graphic, MakeTargeted<float>(
                            graphic, [g] { return g->color.a; },
                            [g](const float& a) { g->color.a = a; }, alpha, duration));
}

Tween DOFade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* g = &group;
  return Start(group, MakeTargeted<float>(
                          group, [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; },
                          alpha, duration));
}

Tween DOValue(Slider& slider, float to, float duration, bool snapping) {
  Slider* s = &slider;
  auto core = MakeTargeted<float>(
      slider, [s] { return s->Value(); }, [s](const float& v) { s->SetValue(v); }, to, duration);
  // Has to be set before Start, which takes the core over.
  core->snapping = snapping;
  return Start(slider, std::move(core));
}

Tween DOAnchorPos(RectTransform& rect, glm::vec2 to, float duration, bool snapping) {
  RectTransform* r = &rect;
  auto core = MakeTargeted<glm::vec2>(
      rect, [r] { return r->AnchoredPosition(); },
      [r](const glm::vec2& p) { r->SetAnchoredPosition(p); }, to, duration);
  core->snapping = snapping;
  return Start(rect, std::move(core));
}

namespace {
Tween AnchorAxis(RectTransform& rect, int axis, float to, float duration) {
  RectTransform* r = &rect;
  auto get = [r, axis] { return r->AnchoredPosition()[axis]; };
  auto set = [r, axis](const float& v) {
    // The position is read again at each step so that the other axis keeps its present value: at
    // (10, 20), a step to 30 on axis 0 writes (30, 20). X and Y tweens can therefore run side by
    // side.
    glm::vec2 p = r->AnchoredPosition();
    p[axis] = v;
    r->SetAnchoredPosition(p);
  };
  return Start(rect, MakeTargeted<float>(rect, get, set, to, duration));
}
}  // namespace

Tween DOAnchorPosX(RectTransform& rect, float to, float d) {
  return AnchorAxis(rect, 0, to, d);
}
Tween DOAnchorPosY(RectTransform& rect, float to, float d) {
  return AnchorAxis(rect, 1, to, d);
}

}  // namespace ink
