/*
 * Builds sequences of tweens, pauses and callbacks, runs a headless engine frame by frame and
 * checks what ran and when. Callbacks from Note write name@frame into the fixture's journal, so
 * one comparison covers both order and timing. A frame is 1/60 s, so time t falls in frame t x 60,
 * while items at time 0 run in frame 1.
 */
#include <gtest/gtest.h>

#include "engine/canvas/graphic.hpp"
#include "engine/tween/canvas_tweens.hpp"
#include "tween_fixture.hpp"

namespace ink {
namespace {

using SequenceTest = test::TweenFixture;

TEST_F(SequenceTest, CallbacksAndIntervalsRunInOrderAtTheirTimes) {
  NewSequence(engine)
      .AppendCallback(Note("show"))
      .AppendInterval(1.5f)
      .AppendCallback(Note("hide"))
      .OnComplete(Note("complete"));
  engine.RunFrames(120);
  EXPECT_EQ(journal, (std::vector<std::string>{"show@1", "hide@90", "complete@90"}));
}

TEST_F(SequenceTest, AppendJoinInsertAndPrependPlaceItemsOnOneTimeline) {
  // Timeline after the prepended 0.25 s: a 0.25..0.75, b with a, c 0.75..1.25, d from 0.5.
  GameObject* a = engine.ActiveScene().CreateObject("a");
  GameObject* b = engine.ActiveScene().CreateObject("b");
  GameObject* c = engine.ActiveScene().CreateObject("c");
  GameObject* d = engine.ActiveScene().CreateObject("d");
  // The order of calls matters. Insert puts d at 0.25 s, and the later PrependInterval shifts what
  // is already placed, so d starts at 0.5 s, frame 30. InsertCallback follows the prepend, so "go"
  // keeps time 0 and runs in frame 1.
  NewSequence(engine)
      .Append(DOMoveX(*a, 1.0f, 0.5f).OnStart(Note("a")).OnComplete(Note("a done")))
      .Join(DOMoveX(*b, 1.0f, 0.25f).OnStart(Note("b")).OnComplete(Note("b done")))
      .Append(DOMoveX(*c, 1.0f, 0.5f).OnStart(Note("c")).OnComplete(Note("c done")))
      .Insert(0.25f, DOMoveX(*d, 1.0f, 0.0f).OnStart(Note("d")))
      .PrependInterval(0.25f)
      .InsertCallback(0.0f, Note("go"))
      .OnComplete(Note("all done"));
  engine.RunFrames(80);
  EXPECT_EQ(journal, (std::vector<std::string>{"go@1", "a@15", "b@15", "b done@30", "d@30",
                                               "a done@45", "c@45", "c done@75", "all done@75"}));
  EXPECT_EQ(c->Position().x, 1.0f);
  EXPECT_EQ(Tweens().PlayingCount(), 0);
}

TEST_F(SequenceTest, InstantFadesAroundAHoldShowThenHideAText) {
  Text* text = box->AddComponent<Text>();
  text->color.a = 0.0f;
  NewSequence(engine)
      .Append(DOFade(*text, 1.0f, 0.0f))
      .AppendInterval(1.5f)
      .Append(DOFade(*text, 0.0f, 0.0f));
  engine.Frame();
  EXPECT_EQ(text->color.a, 1.0f);
  // Stops at frame 89, one short of 1.5 s, to show that the hold lasts its full time.
  engine.RunFrames(88);
  EXPECT_EQ(text->color.a, 1.0f);
  engine.Frame();  // frame 90: 1.5 s
  EXPECT_EQ(text->color.a, 0.0f);
}

TEST_F(SequenceTest, NestedTweenCallbacksRunAfterTheSequenceCreatorIsGone) {
  // A label sent off by a short-lived routine: only the tween's completion remains to act.
  GameObject* label = engine.ActiveScene().CreateObject("Label");
  {
    // The handle dies with this block before a frame has run, so the sequence and its nested
    // callback must live on without it.
    Sequence s = NewSequence(engine);
    s.Append(DOMove(*label, {300, 80, 0}, 1.5f).OnComplete(Note("arrived")));
  }
  engine.RunFrames(89);
  EXPECT_TRUE(journal.empty());
  engine.Frame();
  EXPECT_EQ(label->Position(), glm::vec3(300, 80, 0));
  EXPECT_EQ(journal, std::vector<std::string>{"arrived@90"});
}

TEST_F(SequenceTest, RestartLoopsReplayCallbacksAndRewindTweens) {
  NewSequence(engine)
      .AppendCallback(Note("begin"))
      .Append(DOMoveX(*box, 6.0f, 0.25f).SetEase(Ease::Linear))
      .SetLoops(2)
      .OnComplete(Note("done"));
  // Each loop is 15 frames; the second one begins as the first one's time is up.
  engine.RunFrames(20);  // 5 frames into the second loop
  // 5 of 15 linear frames from 0 to 6 give 2, which needs the second loop to start again from 0.
  EXPECT_NEAR(X(), 2.0f, 1e-4f);
  engine.RunFrames(20);
  EXPECT_EQ(X(), 6.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"begin@1", "begin@15", "done@30"}));
}

}  // namespace
}  // namespace ink
