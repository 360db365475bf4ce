/*
 * Drives ControllerState with small JSON controllers and checks blend weights, transitions,
 * triggers, damped floats, events and Play, plus the bone weights that LayerMaskWeights makes from
 * a layer's mask. A controller test parses an asset, gives the controller its clip lengths, sets
 * parameters or plays a state, and then steps time with Evaluate. Parameters cause a transition
 * only at the next Evaluate, while Play acts at once. Results are read from the output samples,
 * the current and next state, and the events of each step.
 */
#include "engine/animation/controller_state.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "controller_fixture.hpp"

namespace ink {
namespace {

using test::ParseOrFail;
using test::StateName;

// Weight of a clip in a layer's output (0 when absent).
float WeightOf(const ControllerState& c, const char* clip, int layer = 0) {
  // Weights are summed so that a clip sampled more than once in the layer counts in full.
  float w = 0.0f;
  for (const ClipSample& s : c.Output().layers[static_cast<size_t>(layer)].samples)
    if (c.Asset().clips[static_cast<size_t>(s.clip)] == clip) w += s.weight;
  return w;
}

// Weights are linear between the two neighbouring thresholds and clamp to the end clips outside
// them. For Speed 2.5, Run gets (2.5 - 1) / (3 - 1) = 0.75 and Walk the remaining 0.25; -1 gives
// Idle alone and 9 gives Run alone.
TEST(ControllerState, BlendTreeWeightsAtAndBetweenThresholds) {
  auto asset = ParseOrFail(R"({
    "parameters": [ { "name": "Speed", "type": "float" } ],
    "layers": [ { "name": "Base", "states": [ { "name": "Move", "blend": { "parameter": "Speed",
      "clips": [ { "clip": "Idle", "threshold": 0 }, { "clip": "Walk", "threshold": 1 },
                 { "clip": "Run", "threshold": 3 } ] } } ] } ] })");
  ControllerState c(asset,
                    test::Durations(*asset, {{"Idle", 2.0f}, {"Walk", 1.0f}, {"Run", 0.5f}}));
  struct Case {
    float speed, idle, walk, run;
  };
  for (const Case& k :
       {Case{-1, 1, 0, 0}, Case{0, 1, 0, 0}, Case{0.25f, 0.75f, 0.25f, 0}, Case{1, 0, 1, 0},
        Case{2.5f, 0, 0.25f, 0.75f}, Case{3, 0, 0, 1}, Case{9, 0, 0, 1}}) {
    SCOPED_TRACE(k.speed);
    c.SetFloat("Speed", k.speed);
    // A zero step recomputes the weights without moving time, so the state's clock is still at 0
    // when the timing check after this loop begins.
    c.Evaluate(0.0f);
    EXPECT_NEAR(WeightOf(c, "Idle"), k.idle, 1e-5f);
    EXPECT_NEAR(WeightOf(c, "Walk"), k.walk, 1e-5f);
    EXPECT_NEAR(WeightOf(c, "Run"), k.run, 1e-5f);
  }
  // The clips run in step: the tree's length is the weighted mix of theirs (here 0.75 s), and
  // every clip is at the same fraction of its own length.
  c.SetFloat("Speed", 2.0f);
  // At Speed 2, Walk and Run weigh 0.5 each: 0.5 * 1 + 0.5 * 0.5 = 0.75 s, and 0.375 / 0.75 = 0.5.
  // The samples should then stand at 0.5 s in Walk and 0.25 s in Run. The check has no case for
  // Idle, so it relies on Idle giving no sample here.
  c.Evaluate(0.375f);
  EXPECT_NEAR(c.NormalizedTime(0), 0.5f, 1e-5f);
  for (const ClipSample& s : c.Output().layers[0].samples)
    EXPECT_NEAR(s.time, 0.5f * (s.clip == asset->FindClip("Walk") ? 1.0f : 0.5f), 1e-5f);
}

// Throw starts on a trigger and leaves by exit time alone, while Walk needs both its exit time and
// Armed. The transitions without a duration switch state within the step that takes them.
constexpr const char* kThrower = R"({
  "parameters": [ { "name": "Throw", "type": "trigger" }, { "name": "Armed", "type": "bool" },
                  { "name": "Die", "type": "trigger" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle",
    "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Walk", "clip": "Walk" },
                { "name": "Throw", "clip": "Throw", "loop": false },
                { "name": "Death", "clip": "Death", "loop": false } ],
    "transitions": [ { "from": "Idle", "to": "Throw", "conditions": [ { "parameter": "Throw" } ] },
                     { "from": "Throw", "to": "Idle", "exitTime": 0.75, "duration": 0.25 },
                     { "from": "Walk", "to": "Idle", "exitTime": 0.5,
                       "conditions": [ { "parameter": "Armed", "is": true } ] },
                     { "from": "*", "to": "Death", "conditions": [ { "parameter": "Die" } ] } ] } ] })";

TEST(ControllerState, ATriggerIsTakenOnce) {
  auto asset = ParseOrFail(kThrower);
  ControllerState c(asset, test::Durations(*asset, {{"Idle", 1.0f}, {"Throw", 1.0f}}));
  c.Evaluate(0.125f);
  EXPECT_STREQ(StateName(c), "Idle");
  c.SetTrigger("Throw");
  c.Evaluate(0.125f);
  EXPECT_STREQ(StateName(c), "Throw");
  EXPECT_FALSE(c.GetBool("Throw"));  // consumed by the transition that took it
  // Back in Idle after the throw, nothing throws again.
  for (int i = 0; i < 16; ++i) c.Evaluate(0.125f);
  // The 16 steps make 2 s: the throw exits at 0.75 s and fades for 0.25 s, and the rest is spent
  // in Idle, where a trigger still set would have started a second throw.
  EXPECT_STREQ(StateName(c), "Idle");
  // A trigger that no transition of the current state takes stays set until one does.
  c.Play("Walk");
  c.SetTrigger("Throw");
  for (int i = 0; i < 3; ++i) c.Evaluate(0.125f);
  EXPECT_TRUE(c.GetBool("Throw"));
  c.ResetTrigger("Throw");
  EXPECT_FALSE(c.GetBool("Throw"));
  // From any state, but never into itself again and again.
  c.SetTrigger("Die");
  c.Evaluate(0.125f);
  EXPECT_STREQ(StateName(c), "Death");
  c.SetTrigger("Die");
  c.Evaluate(0.125f);
  EXPECT_STREQ(StateName(c), "Death");
  // A time above 0 shows that the second Die let Death play on and did not start it over.
  EXPECT_GT(c.NormalizedTime(0), 0.0f);
}

TEST(ControllerState, ExitTimeWaitsForItsPointInTheState) {
  auto asset = ParseOrFail(kThrower);
  // Both clips last 1 s, so normalized time equals seconds. Steps of 0.125 are exact in binary, so
  // six of them land on 0.75 with no rounding to blur the exit point.
  ControllerState c(asset, test::Durations(*asset, {{"Throw", 1.0f}, {"Walk", 1.0f}}));
  c.Play("Throw");
  for (int i = 0; i < 5; ++i) c.Evaluate(0.125f);  // 0.625
  EXPECT_EQ(c.NextState(0), -1);
  c.Evaluate(0.125f);  // 0.75: the cross-fade to Idle starts
  // The state being left stays the current one during the fade. The target shows only through
  // NextState, which is -1 while no transition runs.
  EXPECT_STREQ(StateName(c), "Throw");
  EXPECT_EQ(c.NextState(0), asset->layers[0].FindState("Idle"));
  c.Evaluate(0.125f);
  // The step that reached the exit time added nothing to the fade, so one more step gives 0.125 /
  // 0.25 = 0.5.
  EXPECT_NEAR(c.TransitionProgress(0), 0.5f, 1e-5f);
  EXPECT_NEAR(WeightOf(c, "Idle"), 0.5f, 1e-5f);
  EXPECT_NEAR(WeightOf(c, "Throw"), 0.5f, 1e-5f);
  c.Evaluate(0.125f);
  EXPECT_STREQ(StateName(c), "Idle");
  EXPECT_NEAR(WeightOf(c, "Idle"), 1.0f, 1e-5f);

  // A looping state offers its exit time once per loop: Armed set just after 0.5 waits for 1.5.
  c.Play("Walk");
  for (int i = 0; i < 5; ++i) c.Evaluate(0.125f);  // 0.625
  c.SetBool("Armed", true);
  for (int i = 0; i < 6; ++i) c.Evaluate(0.125f);  // 1.375
  EXPECT_STREQ(StateName(c), "Walk");
  // The twelfth step since Play reaches 1.5, the exit point of the second loop, and Armed is now
  // set.
  c.Evaluate(0.125f);
  EXPECT_STREQ(StateName(c), "Idle");
}

TEST(ControllerState, DampedFloatFollowsCriticallyDampedSmoothing) {
  auto asset =
      ParseOrFail(R"({ "parameters": [ { "name": "Speed", "type": "float", "default": 2 } ],
    "layers": [ { "name": "Base", "states": [ { "name": "Idle", "clip": "Idle" } ] } ] })");
  ControllerState c(asset, {1.0f});
  const float dampTime = 0.3f, dt = 1.0f / 60.0f, target = 5.0f;
  // Critically damped spring from rest: x(t) = target + (x0 - target)(1 + w t) e^(-w t), w = 2/T.
  const float w = 2.0f / dampTime;
  for (int frame = 1; frame <= 90; ++frame) {
    // Each damped call moves the value on by its own dt, so no Evaluate is needed between calls.
    c.SetFloat("Speed", target, dampTime, dt);
    const float t = frame * dt;
    const float expected = target + (2.0f - target) * (1.0f + w * t) * std::exp(-w * t);
    // The smoothing's rational stand-in for e^-x keeps it within a few thousandths of the spring.
    ASSERT_NEAR(c.GetFloat("Speed"), expected, 1e-2f) << "frame " << frame;
  }
  // The value approaches without overshoot. After 90 frames t is 1.5 s and w t is 10, which leaves
  // a gap of about 3 * 11 * e^-10 = 0.0015 below the target.
  EXPECT_LT(c.GetFloat("Speed"), target);
  // Setting a value outright stops the motion: the next damped step starts from rest again.
  c.SetFloat("Speed", 0.0f);
  c.SetFloat("Speed", 1.0f, dampTime, dt);
  // The spring formula with x0 = 0 and target 1: w dt is about 0.111, so a single step reaches
  // only about 0.0057.
  EXPECT_NEAR(c.GetFloat("Speed"), 1.0f - (1.0f + w * dt) * std::exp(-w * dt), 1e-3f);
  // A setter returns false for an unknown name, and also when the parameter has another type.
  EXPECT_FALSE(c.SetFloat("Nope", 1.0f));
  EXPECT_FALSE(c.SetBool("Speed", true));
}

// Late is listed before Early, so the tests can tell firing in time order from firing in list
// order. Some events are bound to a clip and others to a state.
constexpr const char* kEvents = R"({
  "parameters": [ { "name": "Go", "type": "trigger" } ],
  "layers": [ { "name": "Base", "defaultState": "Loop",
    "states": [ { "name": "Loop", "clip": "Loop" }, { "name": "Once", "clip": "Once", "loop": false },
                { "name": "Other", "clip": "Other" } ],
    "transitions": [ { "from": "Loop", "to": "Other", "duration": 0.5,
                       "conditions": [ { "parameter": "Go" } ] } ] } ],
  "events": [ { "clip": "Loop", "time": 0.75, "operation": "Late" },
              { "clip": "Loop", "time": 0.25, "operation": "Early" },
              { "state": "Once", "time": 0.0, "operation": "Start" },
              { "state": "Once", "time": 0.5, "operation": "Middle" },
              { "state": "Once", "time": 1.0, "operation": "End" },
              { "clip": "Other", "time": 0.5, "operation": "OtherMiddle" } ] })";

// Operation names of the events fired over a sequence of steps.
std::vector<std::string> Fired(ControllerState& c, std::initializer_list<float> steps) {
  std::vector<std::string> names;
  for (float dt : steps)
    for (const FiredEvent& e : c.Evaluate(dt).events)
      names.push_back(c.Asset().events[static_cast<size_t>(e.event)].operation);
  return names;
}

using Names = std::vector<std::string>;

TEST(ControllerState, EventsFireOncePerCrossing) {
  auto asset = ParseOrFail(kEvents);
  struct Case {
    const char* name;
    const char* state;
    float from;
    std::vector<float> steps;
    Names expected;
  };
  // A key on the end of a step fires in that step and not again in the next one, but the first
  // step after Play also includes its starting point. That is why Once from 0.5 fires Middle. Loop
  // from 0.5 with a step of 2 ends at 2.5 and passes 0.75, 1.25, 1.75 and 2.25, which gives Late,
  // Early, Late, Early.
  const Case cases[] = {
      {"crossing in small steps", "Loop", 0, {0.125f, 0.125f, 0.125f}, {"Early"}},
      {"one step jumps over both", "Loop", 0, {0.9f}, {"Early", "Late"}},
      {"every loop, in time order", "Loop", 0.5f, {2.0f}, {"Late", "Early", "Late", "Early"}},
      {"loop in small steps",
       "Loop",
       0,
       std::vector<float>(16, 0.125f),
       {"Early", "Late", "Early", "Late"}},
      {"a clip that does not loop",
       "Once",
       0,
       {0.25f, 0.5f, 0.5f, 0.5f},
       {"Start", "Middle", "End"}},
      {"landing on a key fires it once", "Once", 0, {0.5f, 0.0f, 0.25f}, {"Start", "Middle"}},
      {"played from the middle", "Once", 0.5f, {0.25f}, {"Middle"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh controller per case keeps event and time state from carrying over.
    ControllerState c(asset, {1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(c.Play(k.state, 0, k.from));
    std::vector<std::string> got;
    for (float dt : k.steps)
      for (const std::string& n : Fired(c, {dt})) got.push_back(n);
    EXPECT_EQ(got, k.expected);
  }
}

TEST(ControllerState, NoEventsFromAStateLeftBeforeReachingThem) {
  auto asset = ParseOrFail(kEvents);
  ControllerState c(asset, {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(Fired(c, {0.375f}), Names{"Early"});
  // Loop stands at 0.375 here. The 0.125 step takes the trigger, the next two steps make up the
  // fade, and the last one plays Other alone.
  c.SetTrigger("Go");
  // The cross-fade runs 0.5 s while Loop plays on past 0.75; only the new state's event fires.
  EXPECT_EQ(Fired(c, {0.125f, 0.25f, 0.25f, 0.25f}), Names{"OtherMiddle"});
  EXPECT_STREQ(StateName(c), "Other");
}

TEST(ControllerState, PlayStartsAtOnceAndFromZeroRestarts) {
  auto asset = ParseOrFail(kEvents);
  ControllerState c(asset, {1.0f, 1.0f, 1.0f});
  c.SetTrigger("Go");
  c.Evaluate(0.125f);
  ASSERT_NE(c.NextState(0), -1);
  ASSERT_TRUE(c.Play("Once"));
  EXPECT_EQ(c.NextState(0), -1);  // no blend: the transition is dropped
  EXPECT_EQ(Fired(c, {0.75f}), (Names{"Start", "Middle"}));
  EXPECT_NEAR(WeightOf(c, "Once"), 1.0f, 1e-6f);
  // Playing the state that is already current rewinds it: its time reads 0 before any step, and
  // Start and Middle fire a second time.
  ASSERT_TRUE(c.Play("Once", 0, 0.0f));
  EXPECT_EQ(c.NormalizedTime(0), 0.0f);
  EXPECT_EQ(Fired(c, {0.75f}), (Names{"Start", "Middle"}));
  // An unknown state and a layer index past the single layer are both refused with false.
  EXPECT_FALSE(c.Play("Swim"));
  EXPECT_FALSE(c.Play("Once", 3));
}

TEST(LayerMaskWeights, ListedBonesAndTheirDescendants) {
  Skeleton s;
  s.names = {"Hips", "Spine", "Head", "ArmL", "LegL"};
  // Spine is the parent of Head and ArmL, while LegL hangs from Hips. Listing Spine therefore
  // selects bones 1, 2 and 3 and leaves out its parent and the leg.
  s.parents = {kNoBone, 0, 1, 1, 0};
  s.bindPose.resize(5);
  ControllerLayer layer{.name = "Arms", .mask = {"Spine", "Tail"}};
  std::vector<std::string> missing;
  EXPECT_EQ(LayerMaskWeights(layer, s, &missing), (std::vector<float>{0, 1, 1, 1, 0}));
  // A mask name that the skeleton lacks is reported through the optional list and does not affect
  // the weights.
  EXPECT_EQ(missing, std::vector<std::string>{"Tail"});
  // An empty mask means the whole skeleton, not an empty selection.
  layer.mask.clear();
  EXPECT_EQ(LayerMaskWeights(layer, s), std::vector<float>(5, 1.0f));
}

}  // namespace
}  // namespace ink
