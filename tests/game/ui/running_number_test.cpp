// Counters that run a text between two numbers, one frame at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud_fixture.hpp"

namespace ink::game {
namespace {

// What the text showed at the start and after each frame, until it stops changing for a second.
std::vector<std::string> Shown(Hud& h, Text& text) {
  std::vector<std::string> shown{text.text};
  for (int still = 0; still < 60;) {
    h.engine.Frame();
    if (text.text == shown.back()) {
      ++still;
    } else {
      shown.push_back(text.text);
      still = 0;
    }
  }
  return shown;
}

TEST(RunningNumber, CountsInWholeNumbersFromTheStartToTheTarget) {
  struct Case {
    const char* name;
    float score, target, duration;
    std::string pattern;
    std::vector<std::string> shown;  // each distinct text in turn
  };
  const Case cases[] = {
      {"up by five in half a second",
       10,
       15,
       0.5f,
       "{0}",
       {"0010", "0011", "0012", "0013", "0014", "0015"}},
      // floor of the running value: 11 shows only at the last step
      {"up by one", 10, 11, 0.5f, "{0}", {"0010", "0011"}},
      {"a fraction of the start is dropped", 10.9f, 12, 0.5f, "{0}", {"0010", "0011", "0012"}},
      {"down to a smaller number", 15, 12, 0.5f, "{0}", {"0015", "0014", "0013", "0012"}},
      {"no time: only the final text", 3, 7, 0.0f, "{0} COINS", {"0007 COINS"}},
      {"negative time: only the final text", 3, 7, -1.0f, "{0}", {"0007"}},
  };
  for (const Case& c : cases) {
    Hud h;
    h.ui->RunningNumber(c.score, c.target, c.duration, h.ui->coinsTxt.Get(), "0000", c.pattern,
                        true);
    EXPECT_EQ(Shown(h, *h.ui->coinsTxt), c.shown) << c.name;
  }
}

TEST(RunningNumber, ReachesTheTargetWhenTheDurationIsOverAndNotBefore) {
  Hud h;
  Text& text = *h.ui->coinsTxt;
  h.ui->RunningNumber(10, 15, 0.5f, &text, "0000", "{0}", true);
  h.engine.RunFrames(29);
  EXPECT_EQ(text.text, "0014");
  EXPECT_TRUE(h.ui->cor.IsRunning());
  h.engine.RunFrames(1);
  EXPECT_EQ(text.text, "0015");
  EXPECT_FALSE(h.ui->cor.IsRunning());
}

TEST(RunningNumber, ANewCounterStopsTheRunningOneAndStartsFromItsOwnScore) {
  Hud h;
  Text& text = *h.ui->coinsTxt;
  h.ui->RunningNumber(0, 100, 1.0f, &text, "0000", "{0}", true);
  h.engine.RunFrames(20);
  h.ui->RunningNumber(50, 52, 0.5f, &text, "0000", "{0}", true);
  EXPECT_EQ(text.text, "0050");
  EXPECT_EQ(Shown(h, text), (std::vector<std::string>{"0050", "0051", "0052"}));
}

TEST(RunningNumber, TheIntegerCounterShowsTheWholeNumberAtOrAboveTheRunningValue) {
  Hud h;
  Text& text = *h.ui->coinsTxt;
  h.ui->StartRoutine(UIManager::RunTo(h.engine, 10, 11, 0.5f, &text, "0000", "{0}!"));
  EXPECT_EQ(text.text, "0010");
  h.engine.Frame();
  EXPECT_EQ(text.text, "0011");  // rounded up from the first step on
  h.engine.RunFrames(30);
  EXPECT_EQ(text.text, "0011!");
}

TEST(RunningNumber, ACounterWhoseTextGoesAwayStopsQuietly) {
  Hud h;
  h.ui->RunningNumber(0, 9, 0.5f, h.ui->coinsTxt.Get(), "0000", "{0}", true);
  h.engine.Frame();
  h.engine.ActiveScene().Destroy(&h.ui->coinsTxt->GetGameObject());
  h.engine.RunFrames(40);
  EXPECT_FALSE(h.ui->cor.IsRunning());
}

}  // namespace
}  // namespace ink::game
