/*
 * Checks at which point of which frame a component's coroutines resume, and what ends them.
 * Runner's routines and its LateUpdate append texts of the form "name@frame" to the fixture's
 * notes, so one list shows both order and frame. MakeRunner sets the out pointer before a routine
 * starts or a frame runs, because Note dereferences it unchecked. Each test then starts a routine,
 * advances the engine and compares the notes.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "probe.hpp"

namespace ink::test {
namespace {

using Entries = std::vector<std::string>;

// Runs a routine and writes down each pass with the frame it ran in.
class Runner : public Component {
 public:
  std::vector<std::string>* out = nullptr;
  RoutineHandle handle;

  // The frame count is 0 until the first Frame call, so notes made during setup end in "@0".
  void Note(const std::string& s) { out->push_back(s + "@" + std::to_string(Time().frameCount)); }

  Routine EveryFrame() {
    // Has no exit of its own: it ends only when stopped from outside.
    for (int i = 0;; ++i) {
      Note("tick" + std::to_string(i));
      co_await NextFrame{};
    }
  }
  Routine Timed(double seconds) {
    Note("start");
    co_await WaitSeconds(seconds);
    Note("done");
  }
  Routine EndOfFrameLoop() {
    Note("begin");
    co_await EndOfFrame{};
    Note("end");
  }
  Routine Physics() {
    co_await NextPhysicsStep{};
    Note("physics");
  }
  // A fixed mark in each frame against which the routine passes can be placed.
  void LateUpdate() override { Note("late"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  Runner* MakeRunner() {
    auto* r = engine.ActiveScene().CreateObject("R")->AddComponent<Runner>();
    r->out = &notes;
    return r;
  }
  Engine engine;
  std::vector<std::string> notes;
};

TEST_F(RoutineTest, FirstPassRunsInsideStartCall) {
  Runner* r = MakeRunner();
  // StartRoutine runs the body up to its first co_await before it returns, so tick0 is noted
  // before any frame. Later passes come ahead of LateUpdate.
  r->handle = r->StartRoutine(r->EveryFrame());
  EXPECT_EQ(notes, (Entries{"tick0@0"}));
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(notes, (Entries{"tick0@0", "tick1@1", "late@1", "tick2@2", "late@2"}));
}

TEST_F(RoutineTest, WaitSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
  Runner* r = MakeRunner();
  engine.Frame();  // frame 1 runs at time 0; between frames the clock reads 1/60
  // The wait ends at 1/60 + 0.1 = 7/60, exactly the clock of frame 8, so this also tests that a
  // time just reached counts as passed.
  r->StartRoutine(r->Timed(0.1));
  notes.clear();
  engine.RunFrames(7);
  // Started at 1/60: 0.1 s later is frame 8 (time 7/60), six frames at 60 Hz.
  const Entries expected = {"late@2", "late@3", "late@4", "late@5",
                            "late@6", "late@7", "done@8", "late@8"};
  EXPECT_EQ(notes, expected);
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdate) {
  Runner* r = MakeRunner();
  engine.Frame();
  notes.clear();
  struct Starter : Component {
    Runner* r = nullptr;
    bool started = false;
    void Update() override {
      // Starting from Update puts "begin" ahead of LateUpdate in the same frame; the flag keeps
      // frame 3 from starting a second routine.
      if (!started) r->StartRoutine(r->EndOfFrameLoop());
      started = true;
    }
  };
  r->GetGameObject().AddComponent<Starter>()->r = r;
  engine.Frame();  // Starter's Start
  engine.Frame();
  // Starter's Start and first Update both run in frame 2.
  EXPECT_EQ(notes, (Entries{"begin@2", "late@2", "end@2", "late@3"}));
}

TEST_F(RoutineTest, PhysicsWaitResumesInTheNextStep) {
  Runner* r = MakeRunner();
  // The routine notes nothing before its wait, so "physics" can appear only once a step has run.
  r->StartRoutine(r->Physics());
  engine.Frame();  // no step due at 1/60
  EXPECT_TRUE(std::find(notes.begin(), notes.end(), "physics@1") == notes.end());
  engine.Frame();  // first step
  EXPECT_NE(std::find(notes.begin(), notes.end(), "physics@2"), notes.end());
}

TEST_F(RoutineTest, StopByHandleAndWhenDeactivatedOrDestroyed) {
  Runner* r = MakeRunner();
  r->handle = r->StartRoutine(r->EveryFrame());
  engine.Frame();
  r->StopRoutine(r->handle);
  // Stopping takes effect at once, not at the next frame.
  EXPECT_FALSE(r->handle.IsRunning());
  notes.clear();
  engine.RunFrames(2);
  EXPECT_EQ(notes, (Entries{"late@2", "late@3"}));

  // Deactivation stops it for good: reactivation does not resume it.
  RoutineHandle h = r->StartRoutine(r->EveryFrame());
  r->GetGameObject().SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  r->GetGameObject().SetActive(true);
  notes.clear();
  engine.Frame();
  EXPECT_EQ(notes, (Entries{"late@4"}));

  RoutineHandle h2 = r->StartRoutine(r->EveryFrame());
  engine.ActiveScene().Destroy(&r->GetGameObject());
  engine.Frame();
  EXPECT_FALSE(h2.IsRunning());
  // None of the three routines started above is still held by the engine, however it was ended.
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectStartsNoRoutine) {
  Runner* r = MakeRunner();
  r->GetGameObject().SetActive(false);
  LogCapture capture(engine.GetLog());
  engine.GetLog().SetQuiet(true);
  // Not even the first pass runs: the caller gets a handle that is not running, and the log says
  // why.
  RoutineHandle h = r->StartRoutine(r->EveryFrame());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(capture.Contains("inactive"));
}

}  // namespace
}  // namespace ink::test
