// The heads-up display's texts, switches and cursors, called directly and by name as content
// calls them.

#include <gtest/gtest.h>

#include <string>

#include "engine/tween/tween_system.hpp"
#include "hud_fixture.hpp"

namespace ink::game {
namespace {

TEST(HudTexts, LevelBarCoinCounterAndDistanceMarkerFormats) {
  struct Case {
    const char* operation;
    OperationArg arg;
    // A pointer to member names the field without needing a manager, so the table can be built
    // before any Hud exists.
    Ref<Text> UIManager::*element;
    const char* shown;
  };
  // One SetLevel call writes three texts, checked here in separate rows: level 10 gives "LEVEL
  // 10", "10" and, for the next level, "11". Coins are padded to at least four digits, so 7 shows
  // as "0007" while 12345 keeps all five. The "{0}" of the level complete text is shown as it
  // stands, with nothing filled in.
  const Case cases[] = {
      {"SetLevel", 1, &UIManager::levelTxt, "LEVEL 1"},
      {"SetLevel", 1, &UIManager::fromLvlTxt, "1"},
      {"SetLevel", 1, &UIManager::toLvlTxt, "2"},
      {"SetLevel", 10, &UIManager::levelTxt, "LEVEL 10"},
      {"SetLevel", 10, &UIManager::fromLvlTxt, "10"},
      {"SetLevel", 10, &UIManager::toLvlTxt, "11"},
      {"RefreshCoins", 0.0f, &UIManager::coinsTxt, "0000"},
      {"RefreshCoins", 7.0f, &UIManager::coinsTxt, "0007"},
      {"RefreshCoins", 15.0f, &UIManager::coinsTxt, "0015"},
      {"RefreshCoins", 2.7f, &UIManager::coinsTxt, "0003"},  // rounded, not cut
      {"RefreshCoins", 12345.0f, &UIManager::coinsTxt, "12345"},
      {"UpdatePoints", 42, &UIManager::pointTxt, "42m"},
      {"SetTapTxt", std::string("TAP TO THROW"), &UIManager::swipeToTxt, "TAP TO THROW"},
      {"SetTutorialTxt", std::string("DRAW A WEAPON"), &UIManager::tutorialTxt, "DRAW A WEAPON"},
      {"SetLevelCompleteTxt", std::string("{0} DONE"), &UIManager::levelCompleteTxt, "{0} DONE"},
  };
  for (const Case& c : cases) {
    // A new display for each row keeps a text written by an earlier row from satisfying a later
    // one.
    Hud h;
    ASSERT_TRUE(h.Invoke(c.operation, c.arg)) << c.operation;
    EXPECT_EQ(((*h.ui).*c.element)->text, c.shown) << c.operation;
  }
}

TEST(HudTexts, EachSwitchShowsAndHidesItsElements) {
  struct Case {
    const char* operation;
    std::vector<const char*> elements;
  };
  const Case cases[] = {
      {"EnableCrossHair", {"CrossHair"}},
      {"EnablePointMarker", {"PointRoot"}},
      {"EnableTapTxt", {"SwipeToTxt"}},
      {"EnableTutorialTxt", {"TutorialTxt"}},
      {"EnableProgress", {"Slider"}},
      {"EnableRule", {"RuleTxt"}},
      {"EnableHandCursor", {"HandIcon", "TutorialCursor"}},
  };
  for (const Case& c : cases) {
    Hud h;
    // The elements start out active, so hiding comes first. Starting with true would pass even if
    // the switch did nothing.
    for (bool on : {false, true}) {
      ASSERT_TRUE(h.Invoke(c.operation, on)) << c.operation;
      for (const char* name : c.elements)
        EXPECT_EQ(h.root->Find(name)->ActiveSelf(), on) << c.operation << " " << name;
      // The level text belongs to none of these switches and shows that a switch leaves other
      // elements alone.
      EXPECT_TRUE(h.root->Find("LevelTxt")->ActiveSelf()) << c.operation;
    }
  }
}

TEST(HudTexts, AComplimentShowsForOneAndAHalfSecondsAndEachCallHidesItAtItsOwnTime) {
  Hud h;
  Text& text = *h.ui->complimentTxt;
  // Starts invisible, so the alpha of 1 below can only come from the call.
  text.color.a = 0.0f;
  ASSERT_TRUE(h.Invoke("SetCompliment", std::string("AWESOME")));
  h.engine.Frame();
  EXPECT_EQ(text.text, "AWESOME");
  EXPECT_EQ(text.color.a, 1.0f);
  h.engine.RunFrames(30);  // 0.5 s: a second one, which must not keep the first from hiding
  h.ui->SetCompliment("GREAT");
  // 1 + 30 + 57 = 88 frames are 1.47 s after the first call, just short of its 1.5 s. Four more
  // make 92 frames, 1.53 s. The second call came at frame 31 and its own hiding is due near frame
  // 121, so the text vanishes after "GREAT" has shown for only about a second.
  h.engine.RunFrames(57);
  EXPECT_EQ(text.color.a, 1.0f);
  h.engine.RunFrames(4);  // past 1.5 s after the first call: its own fade hides the text
  EXPECT_EQ(text.color.a, 0.0f);
  EXPECT_EQ(text.text, "GREAT");
}

TEST(HudTexts, TheProgressSliderGlidesToItsValueInAThirdOfASecond) {
  Hud h;
  ASSERT_TRUE(h.Invoke("UpdateProgress", 0.6f));
  h.engine.RunFrames(9);
  const float midway = h.ui->slider->Value();
  EXPECT_GT(midway, 0.3f);  // eased out: more than half way at half time
  EXPECT_LT(midway, 0.6f);
  // 9 + 10 = 19 frames, about 0.32 s, must be enough to bring the slider to rest on its target.
  h.engine.RunFrames(10);
  EXPECT_FLOAT_EQ(h.ui->slider->Value(), 0.6f);
}

TEST(HudTexts, TheHandPulsesForEverAndASecondCallAddsASecondPulse) {
  Hud h;
  GameObject& hand = h.ui->handIcon->GetGameObject();
  ASSERT_TRUE(h.Invoke("AnimateHandCursor"));
  float largest = 0.0f;
  // The scale goes up and down, so a single frame says little. The maximum over 5 s catches the
  // peak, and the tolerance allows for a peak that falls between two frames.
  for (int frame = 0; frame < 300; ++frame) {
    h.engine.Frame();
    largest = std::max(largest, hand.LocalScale().x);
  }
  EXPECT_NEAR(largest, 1.5f, 0.01f);
  h.ui->AnimateHandCursor();
  // KillTweensOf returns how many tweens it removed and serves as a counter here: the first pulse
  // is still alive after 300 frames, and the second call did not replace it.
  EXPECT_EQ(KillTweensOf(&hand), 2);
}

TEST(HudTexts, CursorsGoToTheGivenScreenPositionAndTheCrossHairShowsItself) {
  Hud h;
  // Hidden first, so that ShowCrossHair has to switch it on as well as move it.
  h.ui->EnableCrossHair(false);
  h.ui->ShowCrossHair({120, 300, 0});
  EXPECT_TRUE(h.ui->crossHair->ActiveSelf());
  EXPECT_EQ(h.ui->crossHair->Position(), glm::vec3(120, 300, 0));
  h.ui->SetHandPos({10, 20, 0});
  h.ui->SetTutorialCursorPos({30, 40, 0});
  EXPECT_EQ(h.ui->handIcon->GetGameObject().Position(), glm::vec3(10, 20, 0));
  EXPECT_EQ(h.ui->tutorialCursor->GetGameObject().Position(), glm::vec3(30, 40, 0));
  h.ui->levelTxt->GetGameObject().SetPosition({270, 40, 0});
  EXPECT_EQ(h.ui->LevelBarPosition(), glm::vec3(270, 40, 0));
}

TEST(HudTexts, AHudWithoutItsElementsIgnoresEveryCall) {
  Engine engine;
  RegisterAllComponents(engine.Registry());
  // The manager is added without the Hud fixture, so none of its element fields is set.
  auto* ui = engine.ActiveScene().CreateObject("Canvas")->AddComponent<UIManager>();
  for (const char* op : {"AnimateHandCursor"}) EXPECT_TRUE(engine.Registry().Invoke(*ui, op));
  for (const char* op : {"EnableCrossHair", "EnableHandCursor", "EnableProgress"})
    EXPECT_TRUE(engine.Registry().Invoke(*ui, op, true));
  ui->SetLevel(3);
  ui->SetCompliment("NICE");
  ui->UpdateProgress(1);
  ui->ShowCrossHair({1, 2, 3});
  ui->RunningNumber(0, 5, 0.5f, nullptr, "0000", "{0}", false);
  // One second outlasts the half-second counter started with a null text, so a late use of a
  // missing element would show up too, not just one made during the calls.
  engine.RunFrames(60);
}

}  // namespace
}  // namespace ink::game
