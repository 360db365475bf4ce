// Screens: collecting and hiding panels, switching, fades stepped by the engine's frame time,
// the end panels' buttons, the heads-up texts and the pointer tests.

#include <gtest/gtest.h>

#include "engine/canvas/button.hpp"
#include "engine/canvas/canvas.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "src/ui/game_panel.hpp"
#include "src/ui/level_complete_panel.hpp"
#include "src/ui/level_failed_panel.hpp"
#include "src/ui/menu_panel.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {
namespace {

using Screen = UIManager::Screen;
// Comes to 1/30, so a fade from 0 to 1 takes 30 steps. The tests that use it leave the panel's
// duration alone, so a change to that default or to the engine's frame time has to be matched
// here.
constexpr float kStep = (1.0f / 60.0f) / 0.5f;  // one frame of a 0.5 s fade

// A user interface built in code: a manager and the panels added to it.
struct Screens {
  // Has to be declared before root and ui: members are initialised in declaration order, and both
  // initialisers reach through the engine.
  Engine engine;
  GameObject* root = engine.ActiveScene().CreateObject("Canvas");
  UIManager* ui = root->AddComponent<UIManager>();

  // Builds an active panel below root, or below the given parent. The group's two interaction
  // flags start out false, so a test that later reads them as true knows that showing the panel
  // set them.
  template <class Panel = GamePanel>
  Panel* Add(const char* name, Screen screen, float alpha = 0.0f, GameObject* parent = nullptr) {
    GameObject* go = engine.ActiveScene().CreateObject(name, parent ? parent : root);
    go->AddComponent<CanvasGroup>()->alpha = alpha;
    go->GetComponent<CanvasGroup>()->interactable = false;
    go->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    auto* panel = go->AddComponent<Panel>();
    panel->screen = screen;
    return panel;
  }
  // Dereferences without a check, so the panel needs a CanvasGroup on its own object, as Add gives
  // it.
  static CanvasGroup& Group(BaseScreen* panel) { return *panel->GetComponent<CanvasGroup>(); }
};

TEST(Screens, InitCollectsTheActivePanelsInHierarchyOrderAndHidesThem) {
  Screens s;
  auto* menu = s.Add<MenuPanel>("Menu", Screen::MENU_PANEL);
  GameObject* group = s.engine.ActiveScene().CreateObject("Group", s.root);
  // Sits one level deeper than Done but is expected ahead of it: panels are collected depth first,
  // a whole branch before the next sibling.
  auto* game = s.Add("Game", Screen::GAME_PLAY_PANEL, 0, group);
  auto* away = s.Add("Away", Screen::LEVEL_FAILED_PANEL);
  // Switched off before Init, which is what keeps it out of the list; the lookup for its screen at
  // the end then finds nothing.
  away->GetGameObject().SetActive(false);
  auto* done = s.Add<LevelCompletePanel>("Done", Screen::LEVEL_COMPLETE_PANEL);

  s.ui->Init();
  ASSERT_EQ(s.ui->screens.size(), 3u);
  EXPECT_EQ(s.ui->screens[0].Get(), menu);
  EXPECT_EQ(s.ui->screens[1].Get(), game);
  EXPECT_EQ(s.ui->screens[2].Get(), done);
  for (auto& panel : s.ui->screens) EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
  EXPECT_EQ(s.ui->FindByScreen(Screen::LEVEL_FAILED_PANEL), nullptr);
}

TEST(Screens, FadeInStepsByOneFrameTimeAndEnablesInteractionOnlyAtTheEnd) {
  Screens s;
  s.Add<MenuPanel>("Menu", Screen::MENU_PANEL);
  auto* game = s.Add("Game", Screen::GAME_PLAY_PANEL);
  s.ui->Init();
  s.ui->SwitchScreen(Screen::GAME_PLAY_PANEL);
  CanvasGroup& group = Screens::Group(game);
  EXPECT_TRUE(game->GetGameObject().ActiveSelf());
  EXPECT_NEAR(group.alpha, kStep, 1e-5f);  // the first step runs inside the switch

  float previous = group.alpha;
  int frames = 0;
  // The cap of 100 frames ends the loop if interaction is never enabled, so a broken fade fails
  // the checks below instead of hanging the run.
  while (!group.interactable && frames < 100) {
    EXPECT_FALSE(group.blocksRaycasts);
    s.engine.Frame();
    ++frames;
    // Once the panel is opaque there may still be a frame before interaction is enabled, and
    // opacity no longer grows in it.
    if (previous < 1.0f) {
      // The last step is cut to what remains below 1, so opacity must not overshoot.
      EXPECT_NEAR(group.alpha - previous, std::min(kStep, 1.0f - previous), 1e-4f);
    }
    previous = group.alpha;
  }
  // One of the 30 steps already ran inside the switch, which leaves 29. The range up to 31 allows
  // for rounding in the summed frame times.
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 31);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  EXPECT_TRUE(group.interactable);
  EXPECT_TRUE(group.blocksRaycasts);
}

TEST(Screens, AnOpaquePanelShowsAtOnceAndStillEnablesInteractionAtTheEnd) {
  Screens s;
  auto* game = s.Add("Game", Screen::GAME_PLAY_PANEL, 1.0f);
  s.ui->Init();
  s.ui->SwitchScreen(Screen::GAME_PLAY_PANEL);
  CanvasGroup& group = Screens::Group(game);
  EXPECT_EQ(group.alpha, 1.0f);
  EXPECT_FALSE(group.interactable);
  // The opacity has nowhere to go, yet the full 0.5 s still has to pass: one step in the switch
  // and 31 frames cover it.
  s.engine.RunFrames(31);
  EXPECT_EQ(group.alpha, 1.0f);
  EXPECT_TRUE(group.interactable);
}

TEST(Screens, AFadeOfDurationZeroOnlyEnablesInteraction) {
  // A negative duration is expected to act like zero. No frame runs in this test, so interaction
  // has to be enabled within the switch itself, with the opacity left at 0.3.
  for (float duration : {0.0f, -1.0f}) {
    Screens s;
    auto* game = s.Add("Game", Screen::GAME_PLAY_PANEL, 0.3f);
    game->duration = duration;
    s.ui->Init();
    s.ui->SwitchScreen(Screen::GAME_PLAY_PANEL);
    EXPECT_EQ(Screens::Group(game).alpha, 0.3f);
    EXPECT_TRUE(Screens::Group(game).interactable);
    EXPECT_TRUE(Screens::Group(game).blocksRaycasts);
  }
}

TEST(Screens, SwitchingToTheShownPanelRestartsItsFadeFromWhereItIs) {
  Screens s;
  auto* game = s.Add("Game", Screen::GAME_PLAY_PANEL);
  s.ui->Init();
  s.ui->SwitchScreen(Screen::GAME_PLAY_PANEL);
  // Nine frames and the step inside the switch make ten steps, an opacity of about 0.333.
  s.engine.RunFrames(9);
  const float reached = Screens::Group(game).alpha;
  EXPECT_NEAR(reached, 10 * kStep, 1e-4f);
  s.ui->SwitchScreen(Screen::GAME_PLAY_PANEL);
  EXPECT_TRUE(game->GetGameObject().ActiveSelf());
  // A new fade from the opacity reached, and only that one: the first ended with the hide.
  EXPECT_NEAR(Screens::Group(game).alpha, reached + (1 - reached) * kStep, 1e-4f);
  // The second step of the new fade: 0.3333 + 0.6667 * 2/30 = 0.3778. The steps are now fractions
  // of the remaining distance, smaller than kStep.
  s.engine.Frame();
  EXPECT_NEAR(Screens::Group(game).alpha, reached + (1 - reached) * 2 * kStep, 1e-4f);
}

TEST(Screens, HidingAtOnceStopsAFadeAndAFadeOutEndsHidden) {
  Screens s;
  auto* game = s.Add("Game", Screen::GAME_PLAY_PANEL);
  s.ui->Init();
  s.ui->SwitchScreen(Screen::GAME_PLAY_PANEL);
  s.engine.RunFrames(3);
  // Hiding at once leaves the opacity where the fade had brought it, and the frames that follow
  // must not move it.
  game->Hide(true);
  const float kept = Screens::Group(game).alpha;
  s.engine.RunFrames(5);
  EXPECT_EQ(Screens::Group(game).alpha, kept);

  game->Show();
  // 40 frames are more than a whole fade needs, so the fade out below starts from a fully shown
  // panel.
  s.engine.RunFrames(40);
  game->Hide(false);
  s.engine.RunFrames(40);
  EXPECT_FALSE(game->GetGameObject().ActiveSelf());
  EXPECT_EQ(Screens::Group(game).alpha, 0.0f);
  EXPECT_FALSE(Screens::Group(game).interactable);
  EXPECT_FALSE(Screens::Group(game).blocksRaycasts);
}

TEST(Screens, SwitchingShowsTheFirstPanelOfAScreenAndHidesTheRest) {
  Screens s;
  auto* menu = s.Add<MenuPanel>("Menu", Screen::MENU_PANEL);
  auto* first = s.Add("Game A", Screen::GAME_PLAY_PANEL);
  auto* second = s.Add("Game B", Screen::GAME_PLAY_PANEL);
  s.ui->Init();
  s.ui->SwitchScreen(Screen::MENU_PANEL);
  // Both game panels match this screen; the one collected first is shown and the other stays
  // hidden.
  s.ui->SwitchScreen(Screen::GAME_PLAY_PANEL);
  EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
  EXPECT_TRUE(first->GetGameObject().ActiveSelf());
  EXPECT_FALSE(second->GetGameObject().ActiveSelf());
}

// A panel counts as shown by its own flag: one left on inside a group that was switched off is
// hidden too, so it does not come back when the group does.
TEST(Screens, SwitchingHidesAPanelShownInsideAnInactiveGroup) {
  Screens s;
  auto* menu = s.Add<MenuPanel>("Menu", Screen::MENU_PANEL);
  GameObject* group = s.engine.ActiveScene().CreateObject("Group", s.root);
  auto* game = s.Add("Game", Screen::GAME_PLAY_PANEL, 0, group);
  s.ui->Init();
  s.ui->SwitchScreen(Screen::GAME_PLAY_PANEL);
  // Turns the panel off in the hierarchy while its own flag stays on. Hiding only panels that are
  // active in the hierarchy would miss it in the next switch.
  group->SetActive(false);
  s.ui->SwitchScreen(Screen::MENU_PANEL);
  group->SetActive(true);
  EXPECT_FALSE(game->GetGameObject().ActiveSelf());
  EXPECT_TRUE(menu->GetGameObject().ActiveSelf());
}

TEST(Screens, AScreenWithoutAPanelIsNamedInAWarningAndChangesNothing) {
  Screens s;
  auto* menu = s.Add<MenuPanel>("Menu", Screen::MENU_PANEL);
  s.ui->Init();
  // Done before the capture starts, so the single line counted below can only come from the
  // failing switch.
  s.ui->SwitchScreen(Screen::MENU_PANEL);
  LogCapture capture(s.engine.GetLog());
  s.engine.GetLog().SetQuiet(true);
  s.ui->SwitchScreen(Screen::LEVEL_FAILED_PANEL);
  ASSERT_EQ(capture.Lines().size(), 1u);
  // The warning gives the screen's numeric value; reordering the Screen enum would change the 3.
  EXPECT_EQ(capture.Count("[warning] SwitchScreen: no panel for screen 3"), 1);
  EXPECT_TRUE(menu->GetGameObject().ActiveSelf());
}

TEST(Screens, ShowPutsThePanelBackInPlace) {
  Screens s;
  auto* game = s.Add("Game", Screen::GAME_PLAY_PANEL);
  auto* rect = game->GetGameObject().AddComponent<RectTransform>();
  rect->SetAnchoredPosition({120, -40});
  s.ui->Init();
  // Uses the overload that takes data. The plain panel has no use for the entry, but the move back
  // to the origin must happen all the same.
  game->Show(std::map<std::string, std::string>{{"ignored", "yes"}});
  EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0, 0));
}

// A panel created with a button below it, as the scene makes it; returns the button.
template <class Panel>
Button* PanelWithButton(Engine& engine, const char* name) {
  // The object stays off until the button and the panel are both in place, so the panel first
  // becomes active with its button already below it.
  GameObject* go = engine.ActiveScene().CreateObject(name);
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  Button* button = engine.ActiveScene().CreateObject("Button", go)->AddComponent<Button>();
  go->AddComponent<Panel>();
  go->SetActive(true);
  return button;
}

TEST(Screens, EndPanelButtonsLoadTheGameSceneAgain) {
  Engine engine;
  // Both panels are built before the first pass. No frame runs in the loop, so a requested load
  // stays pending and the second button outlives the first click.
  for (Button* button : {PanelWithButton<LevelCompletePanel>(engine, "Done"),
                         PanelWithButton<LevelFailedPanel>(engine, "Failed")}) {
    EXPECT_FALSE(engine.HasPendingSceneLoad());
    button->onClick.Invoke();
    EXPECT_TRUE(engine.HasPendingSceneLoad());
    engine.LoadScene("");  // clears the request for the next button
  }
}

TEST(Screens, HeadsUpTextsShowTheLevelAndTheCoins) {
  Screens s;
  auto text = [&](const char* name) {
    return s.engine.ActiveScene().CreateObject(name)->AddComponent<Text>();
  };
  s.ui->levelTxt = text("Level");
  s.ui->fromLvlTxt = text("From");
  s.ui->toLvlTxt = text("To");
  s.ui->coinsTxt = text("Coins");
  s.ui->SetLevel(10);
  EXPECT_EQ(s.ui->levelTxt->text, "LEVEL 10");
  EXPECT_EQ(s.ui->fromLvlTxt->text, "10");
  EXPECT_EQ(s.ui->toLvlTxt->text, "11");
  // Coins are padded to four digits and rounded, 7.5 to 8, while longer numbers are shown whole.
  const std::pair<float, const char*> coins[] = {
      {0, "0000"}, {15, "0015"}, {7.5f, "0008"}, {12345, "12345"}};
  for (const auto& [value, shown] : coins) {
    s.ui->RefreshCoins(value);
    EXPECT_EQ(s.ui->coinsTxt->text, shown);
  }
}

TEST(Screens, PointerTestsCountOnlyElementsOnTheUiLayer) {
  Engine engine;
  GameObject* canvas = engine.ActiveScene().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* element = engine.ActiveScene().CreateObject("Element", canvas);
  auto* rect = element->AddComponent<RectTransform>();
  rect->SetSizeDelta({200, 200});
  element->AddComponent<UIImage>();
  engine.GetInput().Push({PointerEvent::Type::Move, {270, 480}});  // the screen's centre
  // The pushed move only takes effect when a frame processes the input.
  engine.Frame();

  // The element is under the pointer but still on its default layer, so it does not count.
  EXPECT_FALSE(UIManager::IsPointerOverUIElement(engine));
  EXPECT_EQ(UIManager::GetObjectOverUIElement(engine), nullptr);
  // No frame follows, so the layer has to be read at the time of the call.
  element->SetLayer(engine.Layers().NameToLayer("UI"));
  EXPECT_TRUE(UIManager::IsPointerOverUIElement(engine));
  EXPECT_EQ(UIManager::GetObjectOverUIElement(engine), element);
  EXPECT_FALSE(UIManager::IsPointerOverUIElement(std::vector<Graphic*>{}));
}

}  // namespace
}  // namespace ink::game
