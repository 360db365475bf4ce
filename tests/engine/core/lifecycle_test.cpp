/*
 * Runs a real Engine through frames and tree edits and compares the hook calls that Probe
 * components write down with the exact list expected. The fixture points the static Probe::journal
 * at its own Journal, AddProbe attaches a labelled probe, and Frame or SetActive then sets off the
 * hooks. Tests clear the journal just before the step they check, so an entry left from setup
 * would fail the comparison. The later tests look at the tree itself: search order, placement kept
 * across a new parent, and transform versions.
 */
#include <gtest/gtest.h>

#include "probe.hpp"

namespace ink::test {
namespace {

using Entries = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Probe::journal = &journal; }
  // Runs before the fixture's members are destroyed, so hooks fired while the engine goes down
  // find a null journal and write nothing, and no pointer to a dead journal is left for the next
  // test.
  void TearDown() override { Probe::journal = nullptr; }
  // The label is set after AddComponent returns. On an active object Awake and OnEnable have
  // already been logged as "probe"; on an inactive one they are still to come and carry the new
  // label.
  Probe* AddProbe(GameObject* go, const std::string& label) {
    auto* p = go->AddComponent<Probe>();
    p->label = label;
    return p;
  }
  Journal journal;
  Engine engine;
};

TEST_F(LifecycleTest, FrameOrderOfHooks) {
  GameObject* go = engine.ActiveScene().CreateObject("A");
  // Awake/OnEnable ran at AddComponent with label "probe"; relabel for the frame hooks.
  AddProbe(go, "a");
  journal.Clear();
  engine.Frame();  // 1/60 s: no physics step is due yet (step 0.02 s)
  EXPECT_EQ(journal.entries, (Entries{"a:Start", "a:Update", "a:LateUpdate"}));
  journal.Clear();
  // The 0.0333 s reached by now hold one 0.02 s step but not two, hence a single FixedUpdate.
  // Start is missing because it ran in the frame before.
  engine.Frame();  // 2/60 s: one physics step is due
  EXPECT_EQ(journal.entries, (Entries{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsAwakeOnFirstActivationAndNoFrameHooks) {
  GameObject* go = engine.ActiveScene().CreateObject("A");
  go->SetActive(false);
  AddProbe(go, "a");
  engine.RunFrames(3);
  EXPECT_TRUE(journal.entries.empty());
  go->SetActive(true);
  EXPECT_EQ(journal.entries, (Entries{"a:Awake", "a:OnEnable"}));
  journal.Clear();
  engine.Frame();
  // Only the first entry is compared: Start has to come before whatever else this frame runs,
  // physics steps included.
  EXPECT_EQ(journal.entries.front(), "a:Start");
  journal.Clear();
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(journal.entries, (Entries{"a:OnDisable", "a:OnEnable"}));  // no second Awake
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameHooks) {
  GameObject* go = engine.ActiveScene().CreateObject("A");
  Probe* p = AddProbe(go, "a");
  engine.Frame();
  p->SetEnabled(false);
  // Cleared after SetEnabled so that the disabling itself is not counted. Three frames span 0.05
  // s, enough for physics steps to fall due, so FixedUpdate is covered too.
  journal.Clear();
  engine.RunFrames(3);
  EXPECT_TRUE(journal.entries.empty());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Adder : Component {
    GameObject* target = nullptr;
    bool done = false;
    void Update() override {
      // Without this guard a further probe would be attached in each frame and the second frame's
      // list would not match.
      if (done) return;
      done = true;
      auto* p = target->AddComponent<Probe>();
      p->label = "late";
    }
  };
  GameObject* go = engine.ActiveScene().CreateObject("A");
  go->AddComponent<Adder>()->target = go;
  engine.Frame();
  // Probes are labelled after AddComponent, so its created hooks carry the default label.
  EXPECT_EQ(journal.entries, (Entries{"probe:Awake", "probe:OnEnable"}));
  journal.Clear();
  engine.Frame();
  // Frame 2 is the first with a physics step due.
  EXPECT_EQ(journal.entries,
            (Entries{"late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenInHierarchy) {
  Scene& scene = engine.ActiveScene();
  GameObject* parent = scene.CreateObject("P");
  GameObject* child = scene.CreateObject("C", parent);
  AddProbe(child, "c");
  engine.Frame();
  journal.Clear();
  parent->SetActive(false);
  // ActiveSelf is the object's own flag and stays true; ActiveInHierarchy also needs the ancestors
  // to be active.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(journal.entries, (Entries{"c:OnDisable"}));
}

TEST_F(LifecycleTest, FindObjectsOfTypeWalksHierarchyOrderAndSkipsInactive) {
  Scene& scene = engine.ActiveScene();
  GameObject* a = scene.CreateObject("a");
  GameObject* a1 = scene.CreateObject("a1", a);
  scene.CreateObject("a1x", a1)->AddComponent<Plain>()->speed = 2;
  scene.CreateObject("a2", a)->AddComponent<Plain>()->speed = 3;
  // Speeds are numbered by expected visit: an object before its children, siblings in creation
  // order. This component is added after those of a1x and a2 and must still come first, so the
  // order follows the tree and not the time of attachment.
  a->AddComponent<Plain>()->speed = 1;
  GameObject* b = scene.CreateObject("b");
  b->AddComponent<Plain>()->speed = 4;
  GameObject* hidden = scene.CreateObject("hidden", b);
  hidden->AddComponent<Plain>()->speed = 5;
  hidden->SetActive(false);
  std::vector<float> speeds;
  for (auto* p : scene.FindObjectsOfType<Plain>()) speeds.push_back(p->speed);
  EXPECT_EQ(speeds, (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacement) {
  Scene& scene = engine.ActiveScene();
  GameObject* parent = scene.CreateObject("P");
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  GameObject* child = scene.CreateObject("C");
  child->SetPosition({1, 2, 3});
  child->SetParent(parent);
  EXPECT_NEAR(glm::length(child->Position() - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  // The parent moves by 10 along world x without turning further, so the child goes from x = 1 to
  // 11 with y and z unchanged.
  parent->SetPosition({20, 0, 0});
  EXPECT_NEAR(glm::length(child->Position() - glm::vec3(11, 2, 3)), 0.0f, 1e-5f);
  child->SetParent(nullptr, false);
  EXPECT_EQ(scene.Roots().back().get(), child);
}

}  // namespace
}  // namespace ink::test

namespace ink::test {
namespace {

TEST(TransformTest, EveryChangeMovesTheVersionOfTheObjectAndItsChildren) {
  Engine engine;
  GameObject* parent = engine.ActiveScene().CreateObject("P");
  GameObject* child = engine.ActiveScene().CreateObject("C", parent);
  const uint64_t v0 = child->TransformVersion();
  parent->SetPosition({1, 0, 0});
  const uint64_t v1 = child->TransformVersion();
  // The child's placement has not been read since the first move, so it may still be marked stale.
  // The version has to move again all the same.
  parent->SetPosition({2, 0, 0});  // no read in between
  EXPECT_LT(v0, v1);
  EXPECT_LT(v1, child->TransformVersion());
  EXPECT_NEAR(child->Position().x, 2.0f, 1e-6f);
}

}  // namespace
}  // namespace ink::test
