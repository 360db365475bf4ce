/*
 * Follows objects and components through destruction and checks that a Ref to them then reads as
 * none. Scene::Destroy leaves its target in place until a frame ends, so tests that use it run
 * Engine::Frame before looking, whereas a scene reset takes effect without one. The fixture lends
 * its journal to the static Probe::journal for the length of each test.
 */
#include <gtest/gtest.h>

#include "probe.hpp"

namespace ink::test {
namespace {

class DestroyTest : public ::testing::Test {
 protected:
  void SetUp() override { Probe::journal = &journal; }
  void TearDown() override { Probe::journal = nullptr; }
  Journal journal;
  Engine engine;
};

TEST_F(DestroyTest, ReferenceReadsNoneAfterEndOfFrameDestruction) {
  Scene& scene = engine.ActiveScene();
  GameObject* parent = scene.CreateObject("P");
  GameObject* child = scene.CreateObject("C", parent);
  auto* probe = child->AddComponent<Probe>();
  Ref<GameObject> parentRef(parent), childRef(child);
  Ref<Probe> probeRef(probe);

  struct Killer : Component {
    GameObject* target = nullptr;
    bool stillThereAfterDestroy = false;
    void Update() override {
      // Update runs every frame, so the null check makes this act once; target is cleared below
      // because the object will not outlive the frame.
      if (!target) return;
      Ref<GameObject> ref(target);
      GetScene().Destroy(target);
      stillThereAfterDestroy = static_cast<bool>(ref);  // exists until the end of the frame
      target = nullptr;
    }
  };
  auto* killer = scene.CreateObject("K")->AddComponent<Killer>();
  killer->target = parent;
  engine.Frame();
  EXPECT_TRUE(killer->stillThereAfterDestroy);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);  // children go with their parent
  EXPECT_FALSE(probeRef);
  EXPECT_NE(std::find(journal.entries.begin(), journal.entries.end(), "probe:OnDestroy"),
            journal.entries.end());
  // Only "K" is left, since the child went with its parent.
  EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(DestroyTest, DelayedDestructionUsesGameSeconds) {
  Scene& scene = engine.ActiveScene();
  Ref<GameObject> ref(scene.CreateObject("Temp"));
  scene.Destroy(ref.Get(), 0.5f);  // at time 0: due in the frame whose time reaches 0.5
  int frames = 0;
  // The limit of 100 frames makes a destruction that never comes fail the count below instead of
  // looping forever.
  while (ref && frames < 100) {
    engine.Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 31);  // frame 31 runs at time 30/60 = 0.5
}

TEST_F(DestroyTest, DestroyingAComponentKeepsItsObject) {
  Scene& scene = engine.ActiveScene();
  GameObject* go = scene.CreateObject("A");
  auto* plain = go->AddComponent<Plain>();
  Ref<Plain> ref(plain);
  scene.Destroy(plain);
  engine.Frame();
  EXPECT_FALSE(ref);
  // The object is still reachable through its raw pointer because only the component was
  // destroyed.
  EXPECT_TRUE(go->Components().empty());
}

TEST_F(DestroyTest, SceneLoadDestroysEverythingButKeptObjects) {
  Scene& scene = engine.ActiveScene();
  Ref<GameObject> normal(scene.CreateObject("Normal"));
  GameObject* kept = scene.CreateObject("Kept");
  engine.DontDestroyOnLoad(kept);
  Ref<GameObject> keptRef(kept);
  engine.ResetScene("Next");
  EXPECT_FALSE(normal);
  EXPECT_TRUE(keptRef);
  // The kept object is now a root of the persistent scene, which the reset leaves alone.
  EXPECT_EQ(engine.PersistentScene().Roots().size(), 1u);
}

}  // namespace
}  // namespace ink::test
