// App events in pointer scripts: they need no position, leave the pointer alone, arrive in the
// frame the script gives, and the recorder writes them so that a recording replays them.

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/script.hpp"
#include "support/temp_folder.hpp"

namespace ink {
namespace {

using Type = PointerEvent::Type;

TEST(AppEventsTest, ScriptedAppEventsArriveInTheirFrameAndLeaveThePointerAlone) {
  Engine engine;
  engine.GetInput().AddSource(
      ScriptedPointer::FromText("{\"frame\":1,\"event\":\"press\",\"x\":10,\"y\":20}\n"
                                "{\"frame\":2,\"event\":\"focus-lost\"}\n"
                                "{\"frame\":2,\"event\":\"background\"}\n"
                                "{\"frame\":3,\"event\":\"foreground\"}\n"
                                "{\"frame\":3,\"event\":\"focus-gained\"}\n"
                                "{\"frame\":4,\"event\":\"back\",\"x\":999,\"y\":999}\n"));
  const Input& in = engine.GetInput();
  // One list per frame, so an event that came early, came late or stayed for a second frame would
  // show.
  std::vector<std::vector<Type>> seen;
  for (int f = 0; f < 6; ++f) {
    engine.Frame();
    seen.push_back(in.AppEvents());
    // The press arrives in frame 1 and no release follows, so the pointer has to stay held through
    // the loss of focus and the move to the background.
    EXPECT_EQ(in.PointerHeld(), f >= 1) << f;
  }
  // The outer index is the frame, counted from 0. The press is missing from frame 1 because it is
  // a pointer event, and two events in one frame keep the script's order.
  EXPECT_EQ(seen, (std::vector<std::vector<Type>>{{},
                                                  {},
                                                  {Type::FocusLost, Type::Background},
                                                  {Type::Foreground, Type::FocusGained},
                                                  {Type::Back},
                                                  {}}));
  // The position is still that of the press: the 999, 999 given with the back event is ignored.
  EXPECT_EQ(in.PointerPosition(), glm::vec2(10, 20));
}

TEST(AppEventsTest, TheRecorderWritesAppEventsWithoutAPosition) {
  const test::TempFolder folder;
  const std::string file = folder / "recording.jsonl";
  {
    // The inner scope destroys the engine and lets go of the recorder before the file is read.
    Engine engine;
    engine.GetInput().AddSource(
        ScriptedPointer::FromText("{\"frame\":3,\"event\":\"focus-lost\"}\n"
                                  "{\"frame\":5,\"event\":\"focus-gained\"}\n"));
    engine.GetInput().SetSink(std::make_shared<PointerRecorder>(file));
    // Seven frames run as 0 to 6, which takes in the last scripted event at frame 5.
    engine.RunFrames(7);
  }
  // The comparison is on whole lines, so a stray "x" or "y" key would fail it.
  EXPECT_EQ(test::ReadLines(file),
            (std::vector<std::string>{R"({"frame":3,"event":"focus-lost"})",
                                      R"({"frame":5,"event":"focus-gained"})"}));
}

TEST(AppEventsTest, AnUnknownEventNamesEveryEventAScriptMayUse) {
  try {
    ScriptedPointer::FromText("{\"frame\":1,\"event\":\"focus-gone\"}\n", "s.jsonl");
    // Reached when parsing does not throw, which would otherwise let the test pass with nothing
    // checked.
    ADD_FAILURE();
  } catch (const InputScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("line 1"), std::string::npos) << e.what();
    // The script says "focus-gone", so "focus-lost" can only come from the message's own list of
    // accepted names.
    EXPECT_NE(std::string(e.what()).find("focus-lost"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ink
