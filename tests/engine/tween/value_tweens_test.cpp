/*
 * Tweens canvas values and reads them back from the components after a known number of 1/60 s
 * frames. The slider test counts change events and looks for overshoot. The label test moves one
 * rect by its anchored position, then by its world position, and expects both readings to agree.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/tween/canvas_tweens.hpp"
#include "tween_fixture.hpp"

namespace ink {
namespace {

using ValueTweens = test::TweenFixture;

TEST_F(ValueTweens, SliderValueRunsToItsTargetWithinTheSlidersRange) {
  Slider* slider = box->AddComponent<Slider>();
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  DOValue(*slider, 0.8f, 0.3f);
  engine.RunFrames(18);
  EXPECT_EQ(slider->Value(), 0.8f);
  // 0.3 s is 18 frames, and each one changes the value, so each raises one event.
  EXPECT_EQ(changes.size(), 18u);
  // Overshooting eases are held inside the range by the slider.
  DOValue(*slider, 1.0f, 0.5f).SetEase(Ease::OutBack);
  // OutBack passes its end value before settling, so the peak over all 30 frames is checked, not
  // just the last value.
  float highest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    engine.Frame();
    highest = std::max(highest, slider->Value());
  }
  EXPECT_EQ(highest, 1.0f);
}

TEST_F(ValueTweens, AnchorPositionAndScreenMovesAgree) {
  GameObject* root = engine.ActiveScene().CreateObject("Canvas");
  root->AddComponent<Canvas>();
  GameObject* label = engine.ActiveScene().CreateObject("Label", root);
  RectTransform* rect = label->AddComponent<RectTransform>();
  // With both anchors at the parent's zero corner, anchored and screen positions have the same
  // numbers.
  rect->SetAnchors({0, 0}, {0, 0});
  DOAnchorPos(*rect, {100, 200}, 0.25f);
  engine.RunFrames(15);
  EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(100, 200));
  EXPECT_EQ(rect->ScreenPosition(), glm::vec2(100, 200));
  // A world move of the label is a move in pixels, and the anchored position follows.
  DOMove(*label, {400, 30, 0}, 0.25f);
  engine.RunFrames(15);
  EXPECT_EQ(rect->ScreenPosition(), glm::vec2(400, 30));
  EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(400, 30));
}

}  // namespace
}  // namespace ink
