/*
 * Drives clicks and press routing through whole engine frames. SetUp lays out two buttons whose
 * listeners count clicks, and the tests send pointer events with the fixture's Press and Release,
 * which run a frame apiece, then read the counts. Pointer positions are pixels on a 540 x 960
 * screen at one pixel per canvas unit.
 */
#include "engine/canvas/button.hpp"

#include <gtest/gtest.h>

#include "canvas_fixture.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"

namespace ink {
namespace {

// Two buttons side by side, each with a label that covers most of it.
class ButtonTest : public test::CanvasFixture {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2; ++i) {
      auto* image =
          Element<UIImage>(i == 0 ? "Left" : "Right",
                           {.position = {i == 0 ? -100.0f : 100.0f, 0}, .size = {150, 80}});
      buttons[i] = image->GetGameObject().AddComponent<Button>();
      // The index is captured by value because the listener runs after the loop variable is gone.
      buttons[i]->onClick.AddListener([this, i] { ++clicks[i]; });
      Element<Text>("Label", {.size = {120, 60}}, &image->GetGameObject());
    }
  }
  // Button centres: 270 - 100 = 170 and 270 + 100 = 370, halfway down the screen. The third point
  // is far above both buttons, which span 440 to 520 in height.
  static constexpr glm::vec2 left{170, 480}, right{370, 480}, nowhere{270, 100};
  Button* buttons[2] = {};
  int clicks[2] = {0, 0};
};

TEST_F(ButtonTest, PressAndReleaseOnTheSameButtonClicksItOnce) {
  struct Case {
    const char* name;
    glm::vec2 press, release;
    int left, right;
  };
  const Case cases[] = {
      {"same button (through its label)", left, left + glm::vec2(60, 30), 1, 0},
      {"dragged to the other button", left, right, 0, 0},
      {"pressed outside", nowhere, right, 0, 0},
      {"dragged off", right, nowhere, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks[0] = clicks[1] = 0;
    Press(c.press);
    EXPECT_EQ(clicks[0] + clicks[1], 0);  // nothing before the release
    engine.RunFrames(3);
    Release(c.release);
    engine.RunFrames(3);
    EXPECT_EQ(clicks[0], c.left);
    EXPECT_EQ(clicks[1], c.right);
  }
}

TEST_F(ButtonTest, NothingClicksWhileTheButtonOrAGroupAboveIsNotInteractable) {
  auto* group = canvasObject->AddComponent<CanvasGroup>();
  const std::function<void(bool)> blockers[] = {
      [&](bool on) { buttons[0]->interactable = !on; },
      [&](bool on) { group->interactable = !on; },
      [&](bool on) { buttons[0]->SetEnabled(!on); },
  };
  // Each blocker is lifted again and the same press must then click, so the zero before it can't
  // come from missing the button.
  for (const auto& block : blockers) {
    clicks[0] = 0;
    block(true);
    Press(left);
    Release(left);
    EXPECT_EQ(clicks[0], 0);
    block(false);
    Press(left);
    Release(left);
    EXPECT_EQ(clicks[0], 1);
  }
}

// Records presses handed to it.
class PressRecorder : public Component, public PointerDownHandler {
 public:
  std::vector<glm::vec2> presses;
  void OnPointerDown(glm::vec2 p) override { presses.push_back(p); }
};

// The left press finds no recorder on the label or its button and climbs to the canvas. The right
// press stops at the button's own recorder, so the canvas doesn't hear it.
TEST_F(ButtonTest, PressesGoToTheNearestPointerDownHandlerFromTheTopmostElement) {
  auto* panelRecorder = canvasObject->AddComponent<PressRecorder>();
  auto* rightRecorder = buttons[1]->GetGameObject().AddComponent<PressRecorder>();
  for (glm::vec2 p : {left, right, nowhere}) {  // over no element, nobody hears the press
    Press(p);
    Release(p);
  }
  EXPECT_EQ(panelRecorder->presses, std::vector<glm::vec2>{left});
  EXPECT_EQ(rightRecorder->presses, std::vector<glm::vec2>{right});
}

}  // namespace
}  // namespace ink
