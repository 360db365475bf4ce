// The hand rig: a hand with a target eases its weight in ("HandWeightR" / "HandWeightL", damped
// over 0.1 s of the frame time scaled by SPEED) and lands on the target; a hand without one
// drops its weight and hangs free; cHANGETRANSFORM drops one weight at once.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/animation/animator.hpp"
#include "engine/animation/controller.hpp"
#include "engine/animation/model_asset.hpp"
#include "engine/core/engine.hpp"
#include "src/gun/make_hand_look_at_something.hpp"

namespace ink::test {
namespace {

using namespace ink::game;

// At this step 6 frames cover the 0.1 s damping time and 60 frames cover one second.
constexpr float kDt = 1.0f / 60.0f;

// Two arms without a mesh: shoulders at (±0.2, 1.5, 0), forearm and hand 0.3 apart outwards.
std::shared_ptr<ModelAsset> ArmsModel() {
  // Parents are indices into this same list, so inserting or reordering a node means renumbering
  // those after it. Translations are local and add up along the chain: the right hand rests at x =
  // 0.2 + 0.3 + 0.3 = 0.8, the left at -0.8.
  ModelData data;
  data.nodes = {{.name = "Root"},
                {.name = "UpperArmR", .parent = 0, .local = {.translation = {0.2f, 1.5f, 0}}},
                {.name = "ForearmR", .parent = 1, .local = {.translation = {0.3f, 0, 0}}},
                {.name = "HandR", .parent = 2, .local = {.translation = {0.3f, 0, 0}}},
                {.name = "UpperArmL", .parent = 0, .local = {.translation = {-0.2f, 1.5f, 0}}},
                {.name = "ForearmL", .parent = 4, .local = {.translation = {-0.3f, 0, 0}}},
                {.name = "HandL", .parent = 5, .local = {.translation = {-0.3f, 0, 0}}}};
  // The clip has a name and a length but no motion, so a hand that leaves its rest position was
  // moved by the rig. The controller's state finds it by the name "Hold".
  data.clips.push_back({.name = "Hold", .duration = 1.0f});
  return MakeModelAsset(std::move(data), "Models/Arms");
}

struct HandRig {
  Engine engine;
  GameObject* rig = nullptr;
  Animator* anim = nullptr;
  MakeHandLookAtSomething* hands = nullptr;
  GameObject* target = nullptr;

  // Leaves both Tmin and TminL unset, so each test picks the hand that gets the target. The two
  // float parameters must carry the names the tests read back.
  HandRig() {
    engine.ResetScene("Test");
    rig = engine.ActiveScene().Instantiate(*MakeModelPrefab(ArmsModel()));
    anim = rig->GetComponent<Animator>();
    ControllerLoadResult controller = ParseController(R"({
      "parameters": [{"name": "HandWeightR", "type": "float"},
                     {"name": "HandWeightL", "type": "float"}],
      "layers": [{"name": "Hands", "states": [{"name": "Hold", "clip": "Hold"}]}]})",
                                                      "HandIK.json");
    EXPECT_TRUE(controller.asset) << controller.error;
    anim->SetController(std::make_shared<const ControllerAsset>(std::move(*controller.asset)));
    hands = rig->AddComponent<MakeHandLookAtSomething>();
    hands->anim = anim;
    target = engine.ActiveScene().CreateObject("Target");
    // The shoulder at (0.2, 1.5, 0) is about 0.47 away and the arm is 0.6 long. From the left
    // shoulder it is about 0.79, too far to touch, so a test aiming the left hand here can check
    // its weight but not its landing.
    target->SetPosition({0.5f, 1.8f, 0.2f});  // within the right arm's reach
  }
  // World position of one hand. The side is pasted into each bone name, and the result of Find is
  // used unchecked, so only "R" and "L" fit.
  glm::vec3 Hand(const char* side) const {
    return rig->Find(std::string("Root/UpperArm") + side + "/Forearm" + side + "/Hand" + side)
        ->Position();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
};

TEST(HandIK, AHandWithATargetEasesInAndLandsOnIt) {
  HandRig r;
  const glm::vec3 leftAtRest = r.Hand("L");
  r.hands->Tmin = r.target;
  r.Run(1);
  const float first = r.anim->GetFloat("HandWeightR");
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.5f) << "eased in, not set";
  r.Run(5);
  EXPECT_GT(r.anim->GetFloat("HandWeightR"), first);
  r.Run(60);
  EXPECT_GT(r.anim->GetFloat("HandWeightR"), 0.99f);
  EXPECT_LT(glm::distance(r.Hand("R"), r.target->Position()), 0.02f);
  EXPECT_EQ(r.anim->GetFloat("HandWeightL"), 0.0f);
  EXPECT_LT(glm::distance(r.Hand("L"), leftAtRest), 1e-4f) << "the other hand is untouched";
  // The target moves: the hand follows.
  r.target->SetPosition({0.4f, 1.6f, 0.35f});
  // One frame is enough here because the weight is already close to 1; only the target has moved,
  // and it is still in reach at about 0.42 from the shoulder.
  r.Run(1);
  EXPECT_LT(glm::distance(r.Hand("R"), r.target->Position()), 0.02f);
}

TEST(HandIK, SpeedScalesTheApproach) {
  struct Case {
    float speed;
    float lowest, highest;  // HandWeightR after 6 frames
  };
  // Below any weight, so the first case passes the strict comparison even with its weight of 0.
  float previous = -1.0f;
  // Speed 0 stops the scaled time, so its bounds demand exactly 0.
  for (const Case& c :
       {Case{0.0f, 0.0f, 0.0f}, Case{1.0f, 0.05f, 0.95f}, Case{4.0f, 0.05f, 1.0f}}) {
    SCOPED_TRACE(c.speed);
    HandRig r;
    r.hands->SPEED = c.speed;
    r.hands->TminL = r.target;
    r.Run(6);
    const float weight = r.anim->GetFloat("HandWeightL");
    EXPECT_GE(weight, c.lowest);
    EXPECT_LE(weight, c.highest);
    EXPECT_GT(weight, previous) << "a faster rig is further along";
    previous = weight;
  }
}

TEST(HandIK, LosingTheTargetLetsTheHandGo) {
  HandRig r;
  const glm::vec3 atRest = r.Hand("R");
  r.hands->Tmin = r.target;
  r.Run(60);
  // Without this the return to rest below would prove nothing.
  ASSERT_GT(glm::distance(r.Hand("R"), atRest), 0.1f);
  r.engine.ActiveScene().Destroy(r.target);  // a target that is gone counts as none
  // Damping over 0.1 s could not reach exactly 0 in two frames, so the weight has to be dropped,
  // not eased out.
  r.Run(2);
  EXPECT_EQ(r.anim->GetFloat("HandWeightR"), 0.0f);
  EXPECT_LT(glm::distance(r.Hand("R"), atRest), 1e-4f);
}

TEST(HandIK, ChangeTransformDropsOneWeight) {
  struct Case {
    int where;
    bool leftDropped;
  };
  // Only 1 picks the left hand; 0, 2 and -1 all drop the right. No frame is run, since without
  // targets the rig would drop both weights itself.
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.where);
    HandRig r;
    r.anim->SetFloat("HandWeightR", 0.7f);
    r.anim->SetFloat("HandWeightL", 0.7f);
    r.hands->cHANGETRANSFORM(c.where);
    EXPECT_EQ(r.anim->GetFloat("HandWeightL"), c.leftDropped ? 0.0f : 0.7f);
    EXPECT_EQ(r.anim->GetFloat("HandWeightR"), c.leftDropped ? 0.7f : 0.0f);
  }
}

}  // namespace
}  // namespace ink::test
