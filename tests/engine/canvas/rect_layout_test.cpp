#include <gtest/gtest.h>

#include "canvas_fixture.hpp"

namespace ink {
namespace {

using RectLayout = test::CanvasFixture;

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.size.x, size.x, 1e-3f);
  EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

TEST_F(RectLayout, RectanglesFollowTheirAnchorsAtEveryScreenSize) {
  RectTransform* centred = Element("Centred", {.size = {100, 50}});
  // A bar across the bottom, 10 units in from the sides and 10 up from the bottom edge.
  RectTransform* bar = Element("Bar", {.anchorMin = {0, 1},
                                       .anchorMax = {1, 1},
                                       .pivot = {0.5f, 1},
                                       .position = {0, -10},
                                       .size = {-20, 120}});
  // An icon in the bar's top-left corner.
  RectTransform* icon = Element("Icon",
                                {.anchorMin = {0, 0},
                                 .anchorMax = {0, 0},
                                 .pivot = {0, 0},
                                 .position = {5, 5},
                                 .size = {30, 30}},
                                &bar->GetGameObject());

  struct Case {
    int width, height;
    float match;
    Rect centred, bar, icon;
  };
  const Case cases[] = {
      // The reference screen: one pixel per unit.
      {540, 960, 0.0f, {{220, 455}, {100, 50}}, {{10, 830}, {520, 120}}, {{15, 835}, {30, 30}}},
      // Twice the size: everything doubles.
      {1080,
       1920,
       0.0f,
       {{440, 910}, {200, 100}},
       {{20, 1660}, {1040, 240}},
       {{30, 1670}, {60, 60}}},
      // A square screen matched by width: scale 2, the canvas is 540 x 540 units.
      {1080, 1080, 0.0f, {{440, 490}, {200, 100}}, {{20, 820}, {1040, 240}}, {{30, 830}, {60, 60}}},
      // The same screen matched by height: scale 1.125, the canvas is 960 x 960 units.
      {1080,
       1080,
       1.0f,
       {{483.75f, 511.875f}, {112.5f, 56.25f}},
       {{11.25f, 933.75f}, {1057.5f, 135}},
       {{16.875f, 939.375f}, {33.75f, 33.75f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine.SetScreenSize(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    engine.Frame();  // the canvas notices the new screen
    ExpectRect(centred->ScreenRect(), c.centred.min, c.centred.size);
    ExpectRect(bar->ScreenRect(), c.bar.min, c.bar.size);
    ExpectRect(icon->ScreenRect(), c.icon.min, c.icon.size);
    // World positions are pixel positions of the pivots.
    EXPECT_NEAR(icon->GetGameObject().Position().x, c.icon.min.x, 1e-3f);
    EXPECT_NEAR(bar->GetGameObject().Position().y, c.bar.Max().y, 1e-3f);
  }
  // Anchored positions are untouched by screen changes.
  EXPECT_EQ(bar->AnchoredPosition(), glm::vec2(0, -10));
  EXPECT_EQ(icon->AnchoredPosition(), glm::vec2(5, 5));
}

TEST_F(RectLayout, MovingTheObjectAndSettingTheAnchoredPositionAgree) {
  engine.SetScreenSize(1080, 1920);  // scale 2
  engine.Frame();
  RectTransform* label = Element(
      "Label", {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .pivot = {1, 0}, .size = {80, 40}});
  EXPECT_EQ(label->ScreenPosition(), glm::vec2(1080, 0));

  label->SetScreenPosition({800, 300});  // pixels, as a world position
  EXPECT_EQ(label->GetGameObject().Position(), glm::vec3(800, 300, 0));
  EXPECT_NEAR(label->AnchoredPosition().x, -140.0f, 1e-4f);  // units from the top-right corner
  EXPECT_NEAR(label->AnchoredPosition().y, 150.0f, 1e-4f);

  label->GetGameObject().SetPosition({1000, 100, 0});
  label->SetAnchoredPosition(label->AnchoredPosition() + glm::vec2(-10, 10));
  EXPECT_NEAR(label->ScreenPosition().x, 980.0f, 1e-3f);
  EXPECT_NEAR(label->ScreenPosition().y, 120.0f, 1e-3f);

  // A moved element keeps its offset from its anchor when the screen changes.
  engine.SetScreenSize(540, 960);
  engine.Frame();
  EXPECT_NEAR(label->ScreenPosition().x, 540.0f - 50.0f, 1e-3f);
  EXPECT_NEAR(label->ScreenPosition().y, 60.0f, 1e-3f);
}

TEST_F(RectLayout, ResizingAParentRelaysItsChildren) {
  RectTransform* panel = Element("Panel", {.size = {200, 200}});
  RectTransform* fill = Element("Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}},
                                &panel->GetGameObject());
  panel->SetSizeDelta({300, 100});
  ExpectRect(fill->ScreenRect(), {120, 430}, {300, 100});
  panel->SetPivot({0, 0});  // the panel grows from its top-left corner now
  ExpectRect(panel->ScreenRect(), {270, 480}, {300, 100});
  ExpectRect(fill->ScreenRect(), {270, 480}, {300, 100});
}

}  // namespace
}  // namespace ink
