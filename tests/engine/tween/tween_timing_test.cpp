/*
 * Checks when tweens start, step, loop and end by running a known number of 1/60 s frames and
 * reading the target's value. Durations are chosen to be whole frame counts, such as 0.5 s for 30
 * frames, so a test can stop one frame before an end or exactly on it. End values are compared
 * exactly, values on the way with a small tolerance. Where order matters, callbacks write to the
 * fixture's journal.
 */
#include <gtest/gtest.h>

#include "tween_fixture.hpp"

namespace ink {
namespace {

using test::TweenFixture;
using TweenTiming = TweenFixture;

// Reads the box position in the frame's every-frame hook and after all other per-frame work.
class StepWatcher : public Component {
 public:
  // Must be set before the next frame runs, because Write uses it without a null check.
  std::vector<std::string>* journal = nullptr;
  void Update() override { Write("update"); }
  void LateUpdate() override { Write("late"); }

 private:
  void Write(const char* step) {
    // std::to_string prints six decimals, which is why the test compares with 4.300000.
    journal->push_back(std::string(step) + ":" + std::to_string(GetGameObject().Position().x));
  }
};

TEST_F(TweenTiming, LastStepLandsOnTheEndValueAndCompletesInTheTweenStepOfThatFrame) {
  box->SetPosition({1, 0, 0});
  int completions = 0;
  DOMove(*box, {4.3f, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
  engine.RunFrames(29);
  EXPECT_LT(X(), 4.3f);
  EXPECT_EQ(completions, 0);

  // Added after 29 frames, so the watcher sees just the last step and leaves two entries: one from
  // Update, one from LateUpdate.
  auto* watcher = box->AddComponent<StepWatcher>();
  std::vector<std::string> steps;
  watcher->journal = &steps;
  engine.Frame();        // the 30th frame: 30 x 1/60 s = 0.5 s
  EXPECT_EQ(X(), 4.3f);  // exactly, not approximately
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_NE(steps[0], "update:4.300000");  // not yet in the every-frame hooks
  EXPECT_EQ(steps[1], "late:4.300000");    // done before the after-all hooks

  engine.RunFrames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens().PlayingCount(), 0);
}

TEST_F(TweenTiming, DefaultEaseIsOutQuadAndLinearIsAvailable) {
  DOMoveX(*box, 10.0f, 1.0f);
  GameObject* other = engine.ActiveScene().CreateObject("Other");
  DOMoveX(*other, 10.0f, 1.0f).SetEase(Ease::Linear);
  engine.RunFrames(30);
  // Halfway through, OutQuad gives 1 - (1 - 0.5)^2 = 0.75, so 7.5 of 10; linear gives 5.
  EXPECT_NEAR(X(), 7.5f, 1e-4f);
  EXPECT_NEAR(other->Position().x, 5.0f, 1e-4f);
}

TEST_F(TweenTiming, DelayWaitsThenReadsTheStartValueWhenItStarts) {
  DOMoveX(*box, 10.0f, 0.25f)
      .SetDelay(0.25f)
      .SetEase(Ease::Linear)
      .OnStart(Note("start"))
      .OnComplete(Note("complete"));
  engine.RunFrames(10);
  EXPECT_EQ(X(), 0.0f);
  box->SetPosition({6, 0, 0});  // moved during the delay: the tween starts from here
  engine.RunFrames(5);          // frame 15: the delay is over
  EXPECT_EQ(journal, std::vector<std::string>{"start@15"});
  // The delay uses up all 15 frames, so the tween has started but not yet moved. Reading the start
  // value earlier, at creation, would put the box back near 0 here.
  EXPECT_NEAR(X(), 6.0f, 1e-4f);
  engine.RunFrames(6);  // 0.1 of 0.25 s
  EXPECT_NEAR(X(), 6.0f + 4.0f * 0.4f, 1e-4f);
  engine.RunFrames(9);
  EXPECT_EQ(journal, (std::vector<std::string>{"start@15", "complete@30"}));
  EXPECT_EQ(X(), 10.0f);
}

TEST_F(TweenTiming, CallbacksRunStartUpdateCompleteInOrderOnce) {
  DOLocalMoveY(*box, 1.0f, 3.0f / 60.0f)
      .OnStart(Note("start"))
      .OnUpdate(Note("update"))
      .OnComplete(Note("complete"));
  engine.RunFrames(5);
  // A duration of three frames gives three updates, the last of them before "complete" in the same
  // frame. Frames 4 and 5 must add nothing.
  EXPECT_EQ(journal, (std::vector<std::string>{"start@1", "update@1", "update@2", "update@3",
                                               "complete@3"}));
}

TEST_F(TweenTiming, ZeroDurationCompletesOnItsFirstStep) {
  DOScale(*box, 3.0f, 0.0f).OnComplete(Note("complete"));
  engine.Frame();
  EXPECT_EQ(box->LocalScale(), glm::vec3(3.0f));
  EXPECT_EQ(journal, std::vector<std::string>{"complete@1"});
}

TEST_F(TweenTiming, RelativeEndIsAnOffsetFromTheStart) {
  box->SetPosition({2, 1, 0});
  DOMove(*box, {0, 1, 0}, 0.1f).SetRelative();
  engine.RunFrames(6);
  EXPECT_EQ(box->Position(), glm::vec3(2, 2, 0));
}

TEST_F(TweenTiming, LoopsRestartOrPlayBackAndForth) {
  // Two loops of 0.5 s from 0 to 9, linear; the frames 10 and 40 are a third into each loop.
  struct Case {
    LoopType type;
    float inSecondLoop, atEnd;
  };
  // Frame 40 is 10 of 30 frames into the second loop. Restart runs 0 to 9 again, so a third of the
  // way is 3. Yoyo runs 9 back to 0, so it is at 6 and ends where it began.
  const Case cases[] = {{LoopType::Restart, 3.0f, 9.0f}, {LoopType::Yoyo, 6.0f, 0.0f}};
  std::vector<GameObject*> objects;
  for (const Case& c : cases) {
    objects.push_back(engine.ActiveScene().CreateObject("Looper"));
    DOMoveX(*objects.back(), 9.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, c.type)
        .OnComplete(Note("done"));
  }
  engine.RunFrames(10);
  for (GameObject* o : objects) EXPECT_NEAR(o->Position().x, 3.0f, 1e-4f);
  engine.RunFrames(30);
  for (size_t i = 0; i < objects.size(); ++i)
    EXPECT_NEAR(objects[i]->Position().x, cases[i].inSecondLoop, 1e-4f) << i;
  engine.RunFrames(20);
  for (size_t i = 0; i < objects.size(); ++i)
    EXPECT_EQ(objects[i]->Position().x, cases[i].atEnd) << i;
  EXPECT_EQ(journal, (std::vector<std::string>{"done@60", "done@60"}));
}

TEST_F(TweenTiming, EndlessYoyoSwingsBackAndForthUntilKilled) {
  Tween swing = DOScale(*box, 1.5f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("done"));
  for (int cycle = 0; cycle < 20; ++cycle) {
    engine.RunFrames(30);
    EXPECT_NEAR(box->LocalScale().x, 1.5f, 1e-4f) << cycle;
    engine.RunFrames(30);
    EXPECT_NEAR(box->LocalScale().x, 1.0f, 1e-4f) << cycle;
  }
  // A quarter of a cycle leaves the scale between its two ends, so a jump on Kill or further
  // movement would show.
  engine.RunFrames(15);
  EXPECT_GT(box->LocalScale().x, 1.0f);
  EXPECT_TRUE(swing.IsActive());
  swing.Kill(true);  // an endless tween has no end to jump to: it just stops
  const float stopped = box->LocalScale().x;
  engine.RunFrames(10);
  EXPECT_EQ(box->LocalScale().x, stopped);
  EXPECT_FALSE(swing.IsActive());
  EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTiming, PlainValuesThroughGetterAndSetter) {
  float f = 1.0f;
  int n = 0;
  Color c = Color::Black();
  DOTo(
      engine, [&] { return f; }, [&](float v) { f = v; }, 3.0f, 0.5f);
  // Linear makes the halfway value 7 x 0.5 = 3.5, a tie that tests the rounding to int; the
  // default ease would give 5.25.
  DOTo(
      engine, [&] { return n; }, [&](int v) { n = v; }, 7, 0.5f)
      .SetEase(Ease::Linear);
  DOTo(
      engine, [&] { return c; }, [&](Color v) { c = v; }, Color::Red(), 0.5f);
  engine.RunFrames(15);
  EXPECT_EQ(n, 4);  // 3.5 rounds away from zero
  engine.RunFrames(15);
  EXPECT_EQ(f, 3.0f);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(c, Color::Red());
}

TEST_F(TweenTiming, TweensMadeByACallbackStartInTheNextFrame) {
  DOMoveX(*box, 1.0f, 1.0f / 60.0f).OnComplete([&] {
    journal.push_back("first done");
    // Created while the first tween completes in frame 1. If it also stepped in that frame, x
    // would already be 2 at the first check; instead it takes its one step in frame 2.
    DOMoveX(*box, 2.0f, 1.0f / 60.0f).SetEase(Ease::Linear).OnComplete(Note("second"));
  });
  engine.Frame();
  EXPECT_EQ(X(), 1.0f);
  engine.Frame();
  EXPECT_EQ(X(), 2.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"first done", "second@2"}));
}

TEST_F(TweenTiming, DeactivatingTheTargetDoesNotStopItsTweens) {
  DOMoveX(*box, 10.0f, 0.5f);
  engine.RunFrames(5);
  box->SetActive(false);
  // Together with the 5 active frames this makes 30, the full 0.5 s, so time must have counted
  // while the box was inactive.
  engine.RunFrames(25);
  EXPECT_EQ(X(), 10.0f);
}

}  // namespace
}  // namespace ink
