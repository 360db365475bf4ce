#pragma once
// A horizontal bar showing a value between minValue and maxValue (0 and 1 unless content says
// otherwise). The fill rectangle's right anchor follows the value, so the fill covers that share
// of the bar. It is a display: the pointer does not drag it.

#include "engine/canvas/rect_transform.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace ink {

class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  Ref<RectTransform> fillRect;
  // Raised with the new value whenever SetValue changes it.
  Event<float> onValueChanged;

  float Value() const { return value_; }
  // Clamps to minValue..maxValue and moves the fill.
  void SetValue(float value);
  // The value as a share of the range, 0..1.
  float NormalizedValue() const;

  void VisitFields(FieldVisitor& v) override {
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("value", value_);
    v("fillRect", fillRect);
    v("onValueChanged", onValueChanged);
  }
  void Awake() override;

 private:
  float Clamped(float value) const;
  void UpdateFill();

  float value_ = 0.0f;
};

}  // namespace ink
