#pragma once
// Tweens of canvas elements; the component is the target (KillTweensOf(&text)).

#include <glm/vec2.hpp>

#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"

namespace ink {

class Graphic;
class CanvasGroup;
class Slider;
class RectTransform;

// Colour and opacity (the colour's alpha) of a text or image.
Tween DOColor(Graphic& graphic, const Color& to, float duration);
Tween DOFade(Graphic& graphic, float alpha, float duration);
Tween DOFade(CanvasGroup& group, float alpha, float duration);
// The slider's value (clamped by the slider); `snapping` rounds to whole numbers.
Tween DOValue(Slider& slider, float to, float duration, bool snapping = false);
// The rectangle's anchored position, in canvas units.
Tween DOAnchorPos(RectTransform& rect, glm::vec2 to, float duration, bool snapping = false);
Tween DOAnchorPosX(RectTransform& rect, float to, float duration);
Tween DOAnchorPosY(RectTransform& rect, float to, float duration);

}  // namespace ink
