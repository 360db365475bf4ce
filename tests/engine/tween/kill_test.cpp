/*
 * Stops tweens by target, by handle and by destroying the target, then runs on past the time they
 * would have ended to show that nothing more happens. The fixture's journal notes each callback
 * with its frame number, at 60 frames per second, so a missing entry proves silence and a present
 * one proves timing.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/tween/canvas_tweens.hpp"
#include "tween_fixture.hpp"

namespace ink {
namespace {

using KillTest = test::TweenFixture;

TEST_F(KillTest, KillTweensOfStopsOnlyThatTargetsTweensWithoutCallbacks) {
  // The combo label: its text's tweens are stopped, the fade on its canvas group is not.
  Text* text = box->AddComponent<Text>();
  CanvasGroup* group = box->AddComponent<CanvasGroup>();
  // The delay of 3 s plus the 0.3 s fade end at frame 198, long after the kill at frame 10.
  DOFade(*group, 0.0f, 0.3f).SetDelay(3.0f).OnComplete(Note("group faded"));
  DOColor(*text, Color::Red(), 1.0f).OnComplete(Note("text red"));
  DOFade(*text, 0.5f, 1.0f).OnComplete(Note("text faded"));
  // Half a second of waiting and half a second of fading bring the callback to frame 60. Killing
  // the nested fade must not shorten the sequence or stop it.
  NewSequence(engine)
      .AppendInterval(0.5f)
      .Append(DOFade(*text, 0.0f, 0.5f).OnComplete(Note("nested fade")))
      .AppendCallback(Note("sequence went on"));
  engine.RunFrames(10);
  const Color before = text->color;

  EXPECT_EQ(KillTweensOf(text), 2);  // the two at the top level; the nested one dies too
  engine.RunFrames(240);
  EXPECT_EQ(text->color, before);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"sequence went on@60", "group faded@198"}));
}

TEST_F(KillTest, DestroyedTargetEndsItsTweenSilently) {
  Tween move = DOMoveX(*box, 10.0f, 0.5f).OnUpdate(Note("update")).OnComplete(Note("complete"));
  engine.Frame();
  engine.Destroy(box);
  engine.Frame();  // still there during this frame's tween step
  // Drops the updates noted while the target still existed, so that the journal shows just what
  // follows.
  journal.clear();
  engine.RunFrames(40);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(Tweens().PlayingCount(), 0);
  move.SetEase(Ease::Linear).OnComplete(Note("late")).Kill(true);  // a stale handle is harmless
  EXPECT_TRUE(journal.empty());
}

TEST_F(KillTest, KillCanJumpToTheEndWithItsCompletion) {
  Tween a = DOMoveX(*box, 10.0f, 1.0f).OnComplete(Note("a"));
  GameObject* other = engine.ActiveScene().CreateObject("Other");
  Tween b = DOMoveX(*other, 10.0f, 1.0f).OnComplete(Note("b"));
  engine.RunFrames(3);
  // Killing with true moves the box to its end value and reports completion at once, at frame 3.
  // The plain kill leaves the other object where it is and says nothing.
  a.Kill(true);
  b.Kill();
  const float stoppedAt = other->Position().x;
  engine.RunFrames(60);
  EXPECT_EQ(X(), 10.0f);
  EXPECT_EQ(other->Position().x, stoppedAt);
  EXPECT_EQ(journal, std::vector<std::string>{"a@3"});
}

TEST_F(KillTest, ACallbackMayKillOtherTweensOfTheSameFrame) {
  GameObject* other = engine.ActiveScene().CreateObject("Other");
  DOMoveX(*box, 1.0f, 0.1f).OnComplete([&] { KillTweensOf(other); });
  DOMoveX(*other, 1.0f, 0.2f).OnUpdate(Note("other"));
  // The first tween completes on frame 6 and kills the second, which would otherwise run until
  // frame 12. The journal is cleared afterwards, so updates noted up to that frame do not count.
  engine.RunFrames(6);
  journal.clear();
  engine.RunFrames(10);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace ink
