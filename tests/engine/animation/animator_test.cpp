// The Animator through the real frame: clips posing bones, transitions, clip events calling
// named operations, restarting a state, letting go of the skeleton, and hand IK from the IK hook.
#include <gtest/gtest.h>

#include <cmath>

#include "animator_fixture.hpp"
#include "controller_fixture.hpp"
#include "engine/animation/sampling.hpp"
#include "engine/core/log.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/rigid_body.hpp"

namespace ink::test {
namespace {

// At this step the one-second clip "Nod" takes 60 frames, so a frame count converts to clip time
// as frame * kDt, and 80 frames run a third of the way into the second loop.
constexpr float kDt = 1.0f / 60.0f;

// Idle holds the first key of Nod (speed 0); the trigger "Go" cuts to Nod, which loops. Events
// fire at 0.46 of Nod ("Step" and "Push" with a number, which the probe has) and at 0.7
// ("Nope", which nobody has).
constexpr const char* kNodController = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Lean", "type": "float"}],
  "layers": [{"name": "Base", "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "Nod", "speed": 0}, {"name": "Nod", "clip": "Nod"}],
    "transitions": [{"from": "Idle", "to": "Nod", "duration": 0,
                     "conditions": [{"parameter": "Go"}]}]}],
  "events": [{"state": "Nod", "time": 0.46, "operation": "Step"},
             {"state": "Nod", "time": 0.46, "operation": "Push", "argument": 2.5},
             {"state": "Nod", "time": 0.7, "operation": "Nope"}]})";

// Counts what the clip events deliver. The controller reaches these methods only by the operation
// names registered in AnimatorTest, so those names have to match the "operation" strings in
// kNodController.
class StepProbe final : public Component {
 public:
  void Step() { ++steps; }
  void Push(float amount) { pushed += amount; }
  int steps = 0;
  float pushed = 0.0f;
};

class AnimatorTest : public AnimatedContent {
 protected:
  // The base constructor has already set up the engine and its registry; the probe's operations
  // are added here so that they exist before a test adds a probe or an event fires.
  AnimatorTest() {
    engine.Registry()
        .Add<StepProbe>("StepProbe")
        .Operation("Step", &StepProbe::Step)
        .Operation("Push", &StepProbe::Push);
  }

  // The spine's local rotation as the clip gives it at `seconds` (looped).
  glm::quat SpineAt(const Animator& animator, float seconds) const {
    // The expected pose is sampled straight from the clip, past the controller and the scene,
    // starting from the bind pose. With looping, 70 frames (about 1.167 s) give the same pose as
    // 0.167 s.
    const ModelAsset& model = *animator.model;
    std::vector<BoneTransform> pose(model.skeleton.bindPose.size());
    SampleClip(model.data.clips.at(0), seconds, model.skeleton.bindPose, pose,
               {.wrap = TimeWrap::Loop});
    return pose[static_cast<size_t>(model.skeleton.FindBone("Spine"))].rotation;
  }
  // The path starts at the animator's own object and the result is dereferenced unchecked, so this
  // works only for rigs that have Hips/Spine.
  static GameObject& Spine(Animator& a) { return *a.GetGameObject().Find("Hips/Spine"); }
};

float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // The dot product of two unit quaternions is the cosine of half the angle between them, hence
  // the factor 2: a dot of 0.5 gives 120 degrees, returned in radians. The absolute value treats q
  // and -q as one rotation, and the cap at 1 keeps a rounding excess from making acos return NaN.
  return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b)))));
}

TEST_F(AnimatorTest, PlayingAClipPosesTheBoneAsSamplingDoes) {
  Animator& animator = AddRig("Nod", kNodController);
  animator.Play("Nod");
  for (int frame = 1; frame <= 80; ++frame) {
    engine.Frame(kDt);
    if (frame % 10 != 0) continue;
    EXPECT_LT(AngleBetween(Spine(animator).LocalRotation(), SpineAt(animator, frame * kDt)), 1e-3f)
        << "frame " << frame;
  }
  // Without this check the comparison above would also pass if neither side ever turned the bone.
  // Frame 80 lies a third into the loop, where the nod is clearly visible.
  EXPECT_GT(AngleBetween(Spine(animator).LocalRotation(), glm::quat(1, 0, 0, 0)), 0.1f)
      << "the spine is really turned";
}

TEST_F(AnimatorTest, TriggerCutsToTheNextStateAndIsUsedUp) {
  Animator& animator = AddRig("Nod", kNodController);
  engine.RunFrames(5);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  const glm::quat held = Spine(animator).LocalRotation();
  engine.RunFrames(5);
  EXPECT_LT(AngleBetween(Spine(animator).LocalRotation(), held), 1e-5f) << "Idle stands still";

  // The trigger stays set until a frame evaluates the transitions, so it reads true here. The
  // transition has duration 0, which is why a single frame is enough to arrive in "Nod".
  animator.SetTrigger("Go");
  EXPECT_TRUE(animator.GetBool("Go"));
  engine.Frame(kDt);
  EXPECT_EQ(animator.CurrentStateName(), "Nod");
  EXPECT_FALSE(animator.GetBool("Go")) << "taking the transition uses the trigger";
  engine.RunFrames(10);
  EXPECT_GT(AngleBetween(Spine(animator).LocalRotation(), held), 0.05f);

  // Set and reset before a frame: nothing happens.
  animator.Play("Idle");
  // Transitions are looked at in engine.Frame, not in SetTrigger, so a reset before the frame
  // leaves nothing to take.
  animator.SetTrigger("Go");
  animator.ResetTrigger("Go");
  engine.Frame(kDt);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ClipEventCallsTheOperationOncePerCrossingAndWarnsOnceForAnUnknownOne) {
  Animator& animator = AddRig("Nod", kNodController);
  auto* probe = animator.GetGameObject().AddComponent<StepProbe>();
  // A second probe on the same object shows that an event is not used up by the first component
  // that has the operation.
  auto* second = animator.GetGameObject().AddComponent<StepProbe>();
  LogCapture log(engine.GetLog());
  // The warning about "Nope" is expected, so the log is quiet for the run; the capture still has
  // to count it.
  log::SetQuiet(true);
  animator.Play("Nod");
  for (int frame = 1; frame <= 150; ++frame) {
    engine.Frame(kDt);
    const float t = frame * kDt;
    // The event time 0.46 falls between frames: it is first passed at frame 28 (0.467 s), then at
    // 88 and 148, so 150 frames give 3 steps and 7.5 pushed. Lying off the frame grid, it keeps
    // rounding from moving a crossing by a frame. "Nope" at 0.7 is passed twice in the same 2.5 s.
    const int crossings = t < 0.46f ? 0 : static_cast<int>(std::floor(t - 0.46f)) + 1;
    ASSERT_EQ(probe->steps, crossings) << "frame " << frame;
    ASSERT_FLOAT_EQ(probe->pushed, 2.5f * crossings) << "the argument arrives as a number";
  }
  log::SetQuiet(false);
  EXPECT_EQ(second->steps, probe->steps) << "every component with the operation hears it";
  EXPECT_EQ(log.Count("\"Nope\""), 1) << "crossed twice, named once";
}

TEST_F(AnimatorTest, PlayFromTheStartRestartsTheState) {
  Animator& animator = AddRig("Nod", kNodController);
  animator.Play("Nod");
  engine.RunFrames(40);
  // Normalized time runs from 0 to 1 over the clip. "Nod" lasts one second, so here it equals
  // seconds, and the checks below can add kDt to it directly.
  EXPECT_NEAR(animator.NormalizedTime(), 40 * kDt, 1e-4f);
  struct Case {
    float from;
  };
  for (const Case c : {Case{0.0f}, Case{0.25f}}) {
    // The state is already playing, so Play with a start time has to move it back instead of being
    // ignored. The new time can be read at once, before a frame runs, and the next frame advances
    // from it.
    animator.Play("Nod", 0, c.from);
    EXPECT_NEAR(animator.NormalizedTime(), c.from, 1e-6f);
    engine.Frame(kDt);
    EXPECT_NEAR(animator.NormalizedTime(), c.from + kDt, 1e-4f);
    EXPECT_LT(AngleBetween(Spine(animator).LocalRotation(), SpineAt(animator, c.from + kDt)), 1e-3f)
        << "from " << c.from;
  }
}

TEST_F(AnimatorTest, AfterRemovingTheControllerTheBonesKeepTheirPoseAndPhysicsMovesThem) {
  Animator& animator = AddRig("Nod", kNodController);
  animator.Play("Nod");
  engine.RunFrames(20);
  animator.RemoveController();
  EXPECT_FALSE(animator.HasController());
  EXPECT_EQ(animator.CurrentStateName(), "");
  // Read after the removal, so the frames that follow must leave exactly this rotation alone; a
  // clip still playing would go on turning the spine.
  const glm::quat kept = Spine(animator).LocalRotation();
  engine.RunFrames(20);
  EXPECT_LT(AngleBetween(Spine(animator).LocalRotation(), kept), 1e-6f);
  EXPECT_LT(AngleBetween(kept, glm::quat(1, 0, 0, 0)), 1.0f);

  GameObject& head = *animator.GetGameObject().Find("Hips/Spine/Head");
  head.AddComponent<SphereCollider>()->radius = 0.1f;
  head.AddComponent<RigidBody>();
  const float startY = head.Position().y;
  // Half a second of free fall at 9.81 per second squared is about 1.2 units, well beyond the 0.3
  // asked for. An animator still writing the head's pose would put it back each frame.
  engine.RunFrames(30);
  EXPECT_LT(head.Position().y, startY - 0.3f) << "the falling head is nobody's pose any more";
}

TEST_F(AnimatorTest, RemovingTheAvatarStopsDrivingTheSkeleton) {
  Animator& animator = AddRig("Nod", kNodController);
  animator.Play("Nod");
  engine.RunFrames(10);
  // The controller stays in place this time, so it is the lost avatar alone that must stop the
  // bones from being written.
  animator.RemoveAvatar();
  const glm::quat kept = Spine(animator).LocalRotation();
  engine.RunFrames(10);
  EXPECT_LT(AngleBetween(Spine(animator).LocalRotation(), kept), 1e-6f);
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::Spine), nullptr);
}

TEST_F(AnimatorTest, ABadControllerIsNamedOnceAndTheRigKeepsItsPose) {
  struct Case {
    const char* name;
    const char* json;  // nullptr: no file
    const char* expected;
  };
  for (const Case& c :
       {Case{"Missing", nullptr, "\"Animators/Missing\" not found"},
        Case{"Broken", "{ nope", "Broken.json"},
        Case{"NoStates", R"({"layers": [{"name": "Base", "states": []}]})", "NoStates.json"}}) {
    // AddRig always writes a file, so the rig is set up by hand here; a null json leaves the
    // controller's file absent.
    if (c.json) WriteFile(std::string("Animators/") + c.name + ".json", c.json);
    GameObject* rig = engine.ActiveScene().Instantiate(*content->LoadPrefab("Models/Rig"));
    auto* animator = rig->GetComponent<Animator>();
    animator->controller = std::string("Animators/") + c.name;
    // Ten degrees about x is set by hand so that a failed load which still wrote some pose over
    // the bone would show up as a difference.
    Spine(*animator).SetLocalEulerAngles({10, 0, 0});
    const glm::quat posed = Spine(*animator).LocalRotation();
    LogCapture log(engine.GetLog());
    log::SetQuiet(true);
    // Three frames and a parameter call each give the animator a chance to complain again, and the
    // count of 1 below shows that it does not.
    engine.RunFrames(3);
    animator->SetFloat("Lean", 1.0f);
    log::SetQuiet(false);
    EXPECT_EQ(log.Count(c.expected), 1) << c.name;
    EXPECT_FALSE(animator->HasController()) << c.name;
    EXPECT_LT(AngleBetween(Spine(*animator).LocalRotation(), posed), 1e-6f) << c.name;
  }
}

// An arm without a mesh: shoulder at (0, 1.5, 0), forearm and hand 0.3 apart along +x.
std::shared_ptr<ModelAsset> ArmModel() {
  // Each parent is an index into this same list and each translation is relative to that parent,
  // so the hand rests at (0.6, 1.5, 0) and the arm can reach 0.6 from the shoulder.
  ModelData data;
  data.nodes = {{.name = "Root"},
                {.name = "UpperArmR", .parent = 0, .local = {.translation = {0, 1.5f, 0}}},
                {.name = "ForearmR", .parent = 1, .local = {.translation = {0.3f, 0, 0}}},
                {.name = "HandR", .parent = 2, .local = {.translation = {0.3f, 0, 0}}}};
  // The clip has no tracks, so playing it leaves the arm in its rest pose; it is there because a
  // model needs clips to get an animator.
  data.clips.push_back({.name = "Hold", .duration = 1.0f});
  return MakeModelAsset(std::move(data), "Models/Arm");
}

// Sets the right hand's goal from its public fields on every call of the hook, so a test changes a
// field and sees the effect in the next frame.
class IKProbe final : public Component {
 public:
  void OnAnimatorIK(int layer) override {
    layers.push_back(layer);
    auto* animator = GetComponent<Animator>();
    animator->SetIKPosition(AvatarIKGoal::RightHand, target);
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
    // An unset hint is not passed on at all, which leaves the elbow's direction to the solver.
    if (hint) animator->SetIKHintPosition(AvatarIKGoal::RightHand, *hint);
  }
  glm::vec3 target{0.0f};
  float weight = 1.0f;
  std::optional<glm::vec3> hint;
  std::vector<int> layers;
};

class AnimatorIKTest : public ::testing::Test {
 protected:
  // No content folder is needed: the model is built in memory and the parsed controller is handed
  // over directly instead of being named by path.
  AnimatorIKTest() {
    engine.ResetScene("Test");
    arm = engine.ActiveScene().Instantiate(*MakeModelPrefab(ArmModel()));
    arm->GetComponent<Animator>()->SetController(ParseOrFail(R"({"layers": [{"name": "Base",
        "defaultState": "Hold", "states": [{"name": "Hold", "clip": "Hold"}]}]})"));
    probe = arm->AddComponent<IKProbe>();
  }
  GameObject& Bone(const char* path) { return *arm->Find(std::string("Root/") + path); }

  Engine engine;
  GameObject* arm = nullptr;
  IKProbe* probe = nullptr;
};

TEST_F(AnimatorIKTest, TheIKHookPlacesTheHandOnAReachableTargetAndHalfWeightBlendsHalfway) {
  // The target is about 0.37 from the shoulder (the root of 0.04 + 0.09 + 0.01), inside the arm's
  // reach of 0.6.
  const glm::vec3 target{0.2f, 1.8f, 0.1f};
  probe->target = target;
  struct Case {
    float weight;
    glm::quat upper{};
  };
  // Half weight comes after full weight on purpose of the comparison below: each frame must blend
  // from the clip's pose, not from the arm as the previous frame left it.
  Case cases[] = {{0.0f}, {1.0f}, {0.5f}};
  for (Case& c : cases) {
    probe->weight = c.weight;
    engine.Frame(kDt);
    c.upper = Bone("UpperArmR").Rotation();
  }
  EXPECT_EQ(probe->layers, (std::vector<int>{0, 0, 0})) << "once a frame for the base layer";
  EXPECT_TRUE(Approximately(Bone("UpperArmR").LocalPosition(), {0, 1.5f, 0}));
  // The last case left the arm at half weight, so one more frame at full weight is needed before
  // the hand can be compared with the target.
  probe->weight = 1.0f;
  engine.Frame(kDt);
  EXPECT_LT(glm::distance(Bone("UpperArmR/ForearmR/HandR").Position(), target), 0.01f);
  EXPECT_GT(AngleBetween(cases[0].upper, cases[1].upper), 0.1f) << "full weight turns the arm";
  EXPECT_LT(AngleBetween(cases[2].upper, glm::slerp(cases[0].upper, cases[1].upper, 0.5f)), 1e-3f)
      << "half weight turns it half way";
}

TEST_F(AnimatorIKTest, TheElbowBendsTowardsTheHint) {
  // With both bones 0.3 long and the hand 0.4 away, the elbow has to leave the straight line by
  // about 0.22 (the root of 0.09 - 0.04), and the hint decides to which side.
  probe->target = {0.4f, 1.5f, 0.0f};  // straight out, closer than the arm's length
  for (float side : {-1.0f, 1.0f}) {
    probe->hint = glm::vec3(0.3f, 1.5f, side);
    engine.Frame(kDt);
    // Multiplying by the side makes one check serve both hints: the product is positive only when
    // the elbow is on the hint's side.
    EXPECT_GT(Bone("UpperArmR/ForearmR").Position().z * side, 0.05f) << "hint on side " << side;
    EXPECT_LT(glm::distance(Bone("UpperArmR/ForearmR/HandR").Position(), probe->target), 0.01f);
  }
}

}  // namespace
}  // namespace ink::test
