/*
 * Feeds scripted pointer events into the engine frame by frame and checks the state that Input
 * reports, the errors for malformed scripts, and a round trip through the recorder. Script lines
 * carry a frame number counted from 0, and the engine takes them up as its frames run. In the
 * round trip a recording made by one engine is loaded as a new script and polled directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.hpp"
#include "engine/input/script.hpp"
#include "support/temp_folder.hpp"

namespace ink {
namespace {

TEST(InputTest, PressAndReleaseInOneFrameCountAsAPressThenRelease) {
  Engine engine;
  auto script = ScriptedPointer::FromText(
      "{\"frame\":1,\"event\":\"press\",\"x\":10,\"y\":20}\n"
      "{\"frame\":1,\"event\":\"release\",\"x\":11,\"y\":21}\n"
      "{\"frame\":3,\"event\":\"press\",\"x\":30,\"y\":40}\n"
      "{\"frame\":4,\"event\":\"move\",\"x\":35,\"y\":45}\n"
      "{\"frame\":5,\"event\":\"release\",\"x\":36,\"y\":46}\n");
  engine.GetInput().AddSource(script);
  Input& in = engine.GetInput();
  std::vector<std::string> seen;
  for (int f = 0; f < 6; ++f) {
    engine.Frame();
    // Writes each frame as three flags, down, up and held, so the whole sequence compares as one
    // list.
    seen.push_back(std::string(in.PointerDown() ? "D" : "-") + (in.PointerUp() ? "U" : "-") +
                   (in.PointerHeld() ? "H" : "-"));
  }
  // Press and release both belong to frame 1, but that frame shows D-H and the release appears in
  // frame 2, which has no script line. Code that looks at the held state once a frame therefore
  // still sees a short tap.
  EXPECT_EQ(seen, (std::vector<std::string>{"---", "D-H", "-U-", "D-H", "--H", "-U-"}));
  // A release carries a position too, and the pointer stays there afterwards.
  EXPECT_EQ(in.PointerPosition(), glm::vec2(36, 46));
}

TEST(InputTest, MalformedScriptLinesNameTheLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"{\"frame\":1,\"event\":\"press\",\"x\":1,\"y\":2}\nnot json\n",
       "line 2: not a JSON object"},
      {"{\"frame\":-1,\"event\":\"press\",\"x\":1,\"y\":2}\n", "line 1: \"frame\""},
      {"{\"frame\":1,\"event\":\"tap\",\"x\":1,\"y\":2}\n", "line 1: \"event\""},
      {"{\"frame\":1,\"event\":\"move\",\"x\":1}\n", "line 1: \"x\" and \"y\""},
  };
  for (const Case& c : cases) {
    try {
      ScriptedPointer::FromText(c.text, "s.jsonl");
      ADD_FAILURE() << c.text;
    } catch (const InputScriptError& e) {
      // Matches part of the message, so the line number and the field at fault are fixed while the
      // rest of the wording may change.
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("s.jsonl"), std::string::npos);
    }
  }
}

TEST(InputTest, RecordingReplaysToTheSameEvents) {
  const test::TempFolder folder;
  const std::string file = folder / "recording.jsonl";
  {
    // The engine and its hold on the recorder end with this scope, before the recording is opened
    // for reading.
    Engine engine;
    auto script = ScriptedPointer::FromText(
        "{\"frame\":2,\"event\":\"press\",\"x\":100,\"y\":700}\n"
        "{\"frame\":3,\"event\":\"move\",\"x\":120.5,\"y\":710}\n"
        "{\"frame\":4,\"event\":\"release\",\"x\":130,\"y\":712}\n");
    engine.GetInput().AddSource(script);
    engine.GetInput().SetSink(std::make_shared<PointerRecorder>(file));
    engine.RunFrames(6);
  }
  auto replay = ScriptedPointer::FromFile(file);
  std::vector<PointerEvent> events;
  // Asking for frame 3 directly must give the move alone, without the earlier press from frame 2.
  replay->Poll(3, events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PointerEvent::Type::Move);
  // The half in 120.5 is exact in a float, so equality shows that fractions survive being written
  // as text.
  EXPECT_EQ(events[0].position, glm::vec2(120.5f, 710));
  EXPECT_EQ(replay->LastFrame(), 4);
}

}  // namespace
}  // namespace ink
