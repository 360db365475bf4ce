/*
 * Parses one complete controller text and checks what the reader makes of it, then breaks that
 * text in one place at a time and checks the error. A result holds either an asset or an error
 * message, and names in the JSON come out as indices into the asset's own lists. The last test
 * takes the same text through a real file, where the asset's name comes from the file name.
 */
#include "engine/animation/controller.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"

namespace ink {
namespace {

// The error cases below edit this text by searching for exact pieces of it, so a change in spacing
// or order here can make a search fail or hit another place.
constexpr const char* kGood = R"({
  "parameters": [ { "name": "Speed", "type": "float", "default": 0.5 },
                  { "name": "Armed", "type": "bool", "default": true },
                  { "name": "Throw", "type": "trigger" } ],
  "layers": [
    { "name": "Base", "defaultState": "Move",
      "states": [ { "name": "Idle", "clip": "Idle" },
                  { "name": "Move", "speed": 1.5, "blend": { "parameter": "Speed",
                    "clips": [ { "clip": "Idle", "threshold": 0 }, { "clip": "Run", "threshold": 1 } ] } },
                  { "name": "Throw", "clip": "Throw", "loop": false } ],
      "transitions": [ { "from": "Idle", "to": "Throw", "conditions": [ { "parameter": "Throw" },
                         { "parameter": "Armed", "is": false } ] },
                       { "from": "Throw", "to": "Idle", "exitTime": 0.8, "duration": 0.2 },
                       { "from": "*", "to": "Idle", "conditions": [ { "parameter": "Speed", "below": 0.1 } ] } ] },
    { "name": "Arms", "weight": 0.5, "mask": [ "Spine" ], "states": [ { "name": "Hold", "clip": "Hold" } ] } ],
  "events": [ { "state": "Throw", "time": 0.4, "operation": "Release", "argument": "Weapon" },
              { "clip": "Run", "time": 0.5, "operation": "Step", "argument": 2 } ]
})";

TEST(ControllerAsset, ReadsEveryPart) {
  const ControllerLoadResult r = ParseController(kGood, "Player.json");
  ASSERT_TRUE(r.asset) << r.error;
  const ControllerAsset& a = *r.asset;
  EXPECT_EQ(a.name, "Player");
  ASSERT_EQ(a.parameters.size(), 3u);
  EXPECT_EQ(a.parameters[0].defaultFloat, 0.5f);
  EXPECT_TRUE(a.parameters[1].defaultBool);
  EXPECT_EQ(a.parameters[2].type, ParameterType::Trigger);
  // Clips are listed once each, in the order the states first use them: "Idle" is named by a state
  // and again in the blend but takes one slot.
  EXPECT_EQ(a.clips, (std::vector<std::string>{"Idle", "Run", "Throw", "Hold"}));
  ASSERT_EQ(a.layers.size(), 2u);
  const ControllerLayer& base = a.layers[0];
  // "Move" is the second state, so its index is 1. Naming the first state as default would not
  // tell a resolved name from a plain zero.
  EXPECT_EQ(base.defaultState, 1);
  EXPECT_EQ(base.states[1].speed, 1.5f);
  EXPECT_EQ(base.states[1].blend.size(), 2u);
  EXPECT_FALSE(base.states[2].loop);
  ASSERT_EQ(base.transitions.size(), 3u);
  EXPECT_EQ(base.transitions[0].conditions[1].kind, ConditionKind::IsFalse);
  EXPECT_EQ(base.transitions[1].exitTime, 0.8f);
  // The "*" in "from" is not looked up as a state name but becomes this special value.
  EXPECT_EQ(base.transitions[2].from, kAnyState);
  EXPECT_EQ(base.transitions[2].conditions[0].kind, ConditionKind::Below);
  EXPECT_EQ(a.layers[1].weight, 0.5f);
  EXPECT_EQ(a.layers[1].mask, std::vector<std::string>{"Spine"});
  ASSERT_EQ(a.events.size(), 2u);
  EXPECT_EQ(a.events[0].state, 2);
  EXPECT_EQ(a.events[0].argument, "Weapon");
  // An event is tied either to a state, as the first one is, or to a clip, as here, and each
  // stores the index of what it is tied to.
  EXPECT_EQ(a.events[1].clip, a.FindClip("Run"));
  // The JSON has the number 2 here; arguments are kept as text whichever type they were written
  // in.
  EXPECT_EQ(a.events[1].argument, "2");
}

TEST(ControllerAsset, ErrorsNameFileStateAndField) {
  // The first occurrence of "replace" in kGood is swapped for "with"; "expected" is how the error
  // has to begin.
  struct Case {
    std::string replace, with, expected;
  };
  // Several search texts carry extra characters to pick their place. The text "clip": "Run",
  // "time" finds the event and not the blend entry, and "threshold": 1 skips the first entry,
  // whose value is 0, so that -1 follows 0 and breaks the ascending order.
  const Case cases[] = {
      {R"("to": "Throw")", R"("to": "Thorw")",
       "Player.json: layer 'Base', transition 0 (Idle -> Thorw): field 'to': no state named "
       "'Thorw'"},
      {R"("speed": 1.5)", R"("speed": "fast")",
       "Player.json: layer 'Base', state 'Move': field 'speed': expected a finite number"},
      {R"("threshold": 1)", R"("threshold": -1)",
       "Player.json: layer 'Base', state 'Move': field 'threshold': thresholds must ascend"},
      {R"("type": "bool")", R"("type": "boolean")",
       "Player.json: parameter 'Armed': field 'type': 'boolean' is not float, bool or trigger"},
      {R"({ "parameter": "Armed", "is": false })", R"({ "parameter": "Armed" })",
       "Player.json: layer 'Base', transition 0 (Idle -> Throw): condition on bool 'Armed' needs "
       "'is'"},
      {R"("time": 0.4)", R"("time": 1.4)", "Player.json: event 0: field 'time': expected 0..1"},
      {R"({ "name": "Idle", "clip": "Idle" })", R"({ "name": "Idle" })",
       "Player.json: layer 'Base', state 'Idle': give either 'clip' or 'blend'"},
      {R"("loop": false)", R"("loop": false, "lopo": 1)",
       "Player.json: layer 'Base', state 'Throw': unknown field 'lopo'"},
      {R"("parameter": "Speed",)", R"("parameter": "Armed",)",
       "Player.json: layer 'Base', state 'Move': field 'parameter': a blend tree follows a float"},
      {R"("clip": "Run", "time")", R"("clip": "Walk", "time")",
       "Player.json: event 1: field 'clip': no state plays a clip named 'Walk'"},
      {R"("defaultState": "Move")", R"("defaultState": "Swim")",
       "Player.json: layer 'Base': field 'defaultState': no state named 'Swim'"},
      {R"("exitTime": 0.8)", R"("exitTime": 0.8,)", "Player.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.with);
    std::string text = kGood;
    const size_t at = text.find(c.replace);
    // A search text that no longer occurs in kGood would leave the case testing nothing, so it
    // stops the test here.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.replace.size(), c.with);
    const ControllerLoadResult r = ParseController(text, "Player.json");
    EXPECT_FALSE(r.asset);
    // Only the beginning is compared, because a message may go on with further detail, such as
    // where the JSON stopped being valid.
    EXPECT_EQ(r.error.substr(0, c.expected.size()), c.expected) << r.error;
    // An error must fit on one line, even when it includes the JSON parser's own words.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(ControllerAsset, LoadsFromAFileAndNamesAMissingOne) {
  test::TempFolder folder;
  const auto file = folder.Path() / "Animators" / "Enemy.json";
  test::WriteText(file, kGood);
  const ControllerLoadResult r = LoadController(file);
  ASSERT_TRUE(r.asset) << r.error;
  // The text is the same as for "Player" above, so the name can only have come from the file.
  EXPECT_EQ(r.asset->name, "Enemy");
  // A file that cannot be found is reported in the result like a parse error, with its name in the
  // message.
  const ControllerLoadResult missing = LoadController(folder.Path() / "Nope.json");
  EXPECT_FALSE(missing.asset);
  EXPECT_NE(missing.error.find("Nope.json"), std::string::npos);
}

}  // namespace
}  // namespace ink
