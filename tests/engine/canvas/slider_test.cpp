/*
 * Sets a slider to values inside and outside its range and checks the stored value, the fill's
 * right anchor and width, and the change notifications together.
 */
#include "engine/canvas/slider.hpp"

#include <gtest/gtest.h>

#include "canvas_fixture.hpp"

namespace ink {
namespace {

using SliderTest = test::CanvasFixture;

TEST_F(SliderTest, ValueIsClampedAndTheFillFollowsIt) {
  RectTransform* bar = Element("Bar", {.size = {400, 20}});
  RectTransform* fill = Element("Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}},
                                &bar->GetGameObject());
  auto* slider = bar->GetGameObject().AddComponent<Slider>();
  slider->fillRect = fill;
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  struct Case {
    float set, expected;
  };
  // 1.5 and 2.0 both clamp to 1, so the second changes nothing and must not notify: four sets,
  // three changes.
  for (const Case& c :
       {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{2.0f, 1.0f}, Case{-0.2f, 0.0f}}) {
    slider->SetValue(c.set);
    EXPECT_EQ(slider->Value(), c.expected) << c.set;
    // The fill has no size of its own, so its right anchor alone sets its width: 0.25 of 400 is
    // 100.
    EXPECT_EQ(fill->AnchorMax().x, c.expected);
    EXPECT_NEAR(fill->ScreenRect().size.x, 400.0f * c.expected, 1e-3f);
  }
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.0f}));  // only real changes

  slider->maxValue = 10.0f;
  slider->SetValue(2.5f);
  // The anchor follows the share of the range, 2.5 / 10 = 0.25, not the raw value.
  EXPECT_EQ(slider->NormalizedValue(), 0.25f);
  EXPECT_EQ(fill->AnchorMax().x, 0.25f);
}

}  // namespace
}  // namespace ink
