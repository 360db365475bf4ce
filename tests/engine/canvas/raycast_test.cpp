/*
 * Checks which elements lie under a point and in what order, and how group opacity adds up.
 * RaycastScene stacks five overlapping elements on the fixture's canvas, and the tests compare the
 * names of the hits, topmost first, after switching elements, groups or canvases. Hits are asked
 * for directly from the canvas system, without running a frame.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"

namespace ink {
namespace {

using Raycast = test::CanvasFixture;

std::vector<std::string> Names(const std::vector<Graphic*>& hits) {
  std::vector<std::string> out;
  for (const Graphic* g : hits) out.push_back(g->GetGameObject().Name());
  return out;
}

// Everything overlaps the screen's centre (270, 480).
class RaycastScene : public Raycast {
 protected:
  // Declaration order matters here: members are built top to bottom, so parents exist before their
  // children, and the popup, created last, is the topmost sibling.
  UIImage* background =
      Element<UIImage>("Background", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  UIImage* panel = Element<UIImage>("Panel", {.size = {300, 300}});
  UIImage* button = Element<UIImage>("Button", {.size = {200, 80}}, &panel->GetGameObject());
  Text* label = Element<Text>("Label", {.size = {180, 60}}, &button->GetGameObject());
  UIImage* popup = Element<UIImage>("Popup", {.size = {100, 100}});
};

TEST_F(RaycastScene, TopmostFirstLaterSiblingsAndChildrenOnTop) {
  EXPECT_EQ(Names(System().RaycastAll({270, 480})),
            (std::vector<std::string>{"Popup", "Label", "Button", "Panel", "Background"}));
  // Near the panel's corner only the panel and the background are there.
  EXPECT_EQ(Names(System().RaycastAll({125, 335})),
            (std::vector<std::string>{"Panel", "Background"}));
  // The background stretches over the whole canvas, so a point on the screen is over the interface
  // and only one beyond its edge is not.
  EXPECT_TRUE(System().IsPointerOverUI({5, 5}));
  EXPECT_FALSE(System().IsPointerOverUI({-5, 5}));
}

TEST_F(RaycastScene, NonTargetsInactiveAndGroupBlockedElementsAreNotHit) {
  // These three lines take out the label, popup and background in three different ways, leaving
  // just the panel and its button, which both sit under the group added below.
  label->raycastTarget = false;
  popup->GetGameObject().SetActive(false);
  background->SetEnabled(false);
  // A group that lets rays through hides its whole subtree from the pointer.
  auto* group = panel->GetGameObject().AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_TRUE(System().RaycastAll({270, 480}).empty());
  group->blocksRaycasts = true;
  group->alpha = 0.0f;  // invisible, still in the way
  EXPECT_EQ(Names(System().RaycastAll({270, 480})), (std::vector<std::string>{"Button", "Panel"}));
}

TEST_F(RaycastScene, HigherSortingOrderCanvasesAreOnTop) {
  GameObject* overlayObject = engine.ActiveScene().CreateObject("Overlay");
  auto* overlay = overlayObject->AddComponent<Canvas>();
  Element<UIImage>("Toast", {.size = {50, 50}}, overlayObject);
  // With neither sorting order set, the canvas created later is on top.
  EXPECT_EQ(Names(System().RaycastAll({270, 480})).front(), "Toast");
  overlay->sortingOrder = -1;
  // At -1 the toast falls behind even the full-screen background of the other canvas.
  EXPECT_EQ(Names(System().RaycastAll({270, 480})).back(), "Toast");
}

TEST_F(Raycast, OpacityMultipliesDownTheGroups) {
  RectTransform* outer = Element("Outer", {});
  RectTransform* inner = Element("Inner", {}, &outer->GetGameObject());
  auto* image = Element<UIImage>("Image", {}, &inner->GetGameObject());
  image->color.a = 0.8f;
  outer->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  CanvasGroup* innerGroup = inner->GetGameObject().AddComponent<CanvasGroup>();
  innerGroup->alpha = 0.5f;
  // 0.8 of the image's own colour times 0.5 and 0.5 from the groups gives 0.2. A disabled group
  // drops out of the product, leaving 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);
  innerGroup->SetEnabled(false);
  EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);
}

}  // namespace
}  // namespace ink
