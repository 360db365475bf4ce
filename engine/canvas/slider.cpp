/*
 * Keeps the value in range and mirrors its share in the fill's anchors; only SetValue raises the
 * event, Awake does not.
 */
#include "engine/canvas/slider.hpp"

#include <algorithm>

namespace ink {

float Slider::Clamped(float value) const {
  // Ordered first because std::clamp requires lo <= hi, and content may reverse the range.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  return std::clamp(value, lo, hi);
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Reversed ranges work too: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Awake() {
  value_ = Clamped(value_);
  UpdateFill();
}

void Slider::SetValue(float value) {
  const float clamped = Clamped(value);
  if (clamped == value_) return;
  value_ = clamped;
  UpdateFill();
  onValueChanged.Invoke(value_);
}

void Slider::UpdateFill() {
  RectTransform* fill = fillRect.Get();
  if (!fill) return;
  const glm::vec2 lo = fill->AnchorMin();
  const glm::vec2 hi = fill->AnchorMax();
  fill->SetAnchors({0.0f, lo.y}, {NormalizedValue(), hi.y});
}

}  // namespace ink
