// Hooks that change the scene tree while the engine is walking it, and objects moved between
// scenes. Under the sanitizer build a walk that keeps a freed object aborts the test.

#include <gtest/gtest.h>

#include <map>

#include "probe.hpp"

namespace ink::test {
namespace {

enum class When { Created, FirstActive, Activation, Deactivation, PerFrame, Destroy };
enum class Edit {
  DestroySiblingNow,
  DestroyChildNow,
  DestroyOwnObjectNow,
  DestroySiblingLater,
  AddComponents,
  DeactivateOwnObject,
  DeactivateChild,
  ToggleOwnObject,
  MoveChildToRoot,
  ResetScene,
};

// Makes one change to the tree from inside one chosen hook, the first time that hook runs.
class Meddler : public Component {
 public:
  When when = When::Created;
  Edit edit = Edit::DestroySiblingNow;
  Ref<Probe> sibling;
  Ref<GameObject> child;
  bool* acted = nullptr;
  bool done = false;

  void Awake() override { Act(When::Created); }
  void Start() override { Act(When::FirstActive); }
  void OnEnable() override { Act(When::Activation); }
  void OnDisable() override { Act(When::Deactivation); }
  void Update() override { Act(When::PerFrame); }
  void OnDestroy() override { Act(When::Destroy); }

 private:
  void Act(When now) {
    if (now != when || done) return;
    done = true;
    *acted = true;
    Engine& e = GetEngine();
    switch (edit) {
      case Edit::DestroySiblingNow:
        e.DestroyNow(sibling.Get());
        break;
      case Edit::DestroyChildNow:
        e.DestroyNow(child.Get());
        break;
      case Edit::DestroyOwnObjectNow:
        e.DestroyNow(&GetGameObject());
        break;
      case Edit::DestroySiblingLater:
        e.Destroy(sibling.Get());
        break;
      case Edit::AddComponents:
        Add(GetGameObject(), "added-here");
        if (child) Add(*child, "added-below");
        break;
      case Edit::DeactivateOwnObject:
        GetGameObject().SetActive(false);
        break;
      case Edit::DeactivateChild:
        if (child) child->SetActive(false);
        break;
      case Edit::ToggleOwnObject:
        GetGameObject().SetActive(!GetGameObject().ActiveSelf());
        GetGameObject().SetActive(!GetGameObject().ActiveSelf());
        break;
      case Edit::MoveChildToRoot:
        if (child) child->SetParent(nullptr);
        break;
      case Edit::ResetScene:
        e.ResetScene();
        break;
    }
  }
  // Labelled before it is attached, so that its created hooks carry the label.
  static void Add(GameObject& object, const char* label) {
    auto probe = std::make_shared<Probe>();
    probe->label = label;
    object.AddComponent(probe, ComponentTypeOf<Probe>());
  }
};

// Checks that each probe's hooks came in an order the engine allows: created once and first;
// enable and disable alternating; first active once, while enabled; per-frame calls only
// between first active and the next disable; nothing after destroy.
void ExpectLawfulHookOrder(const std::vector<std::string>& entries) {
  struct State {
    bool created = false, enabled = false, started = false, destroyed = false;
  };
  std::map<std::string, State> probes;
  for (const std::string& entry : entries) {
    const auto colon = entry.find(':');
    const std::string label = entry.substr(0, colon), hook = entry.substr(colon + 1);
    State& s = probes[label];
    SCOPED_TRACE(entry);
    // Probes labelled after they were attached share the default label.
    const bool many = label == "probe";
    EXPECT_FALSE(s.destroyed && !many) << "hook after destroy";
    if (hook == "Awake") {
      EXPECT_TRUE(!s.created || many) << "created twice";
      s.created = true;
    } else if (hook == "OnEnable") {
      EXPECT_TRUE(s.created);
      EXPECT_TRUE(!s.enabled || many) << "enabled twice";
      s.enabled = true;
    } else if (hook == "OnDisable") {
      EXPECT_TRUE(s.enabled || many) << "disabled while not enabled";
      s.enabled = false;
    } else if (hook == "Start") {
      EXPECT_TRUE(s.enabled || many);
      EXPECT_TRUE(!s.started || many) << "started twice";
      s.started = true;
    } else if (hook == "OnDestroy") {
      EXPECT_TRUE(s.created);
      EXPECT_TRUE(!s.enabled || many) << "destroyed while enabled";
      s.destroyed = true;
    } else {  // per-frame hooks
      EXPECT_TRUE((s.enabled && s.started) || many) << "per-frame call while not running";
    }
  }
}

struct EditCase {
  When when;
  Edit edit;
};

class TreeEditTest : public ::testing::Test {
 protected:
  void SetUp() override { Probe::journal = &journal; }
  void TearDown() override { Probe::journal = nullptr; }

  // holder [Meddler, Probe a, Probe b] with child [Probe c]; built inactive.
  void Build(const EditCase& c) {
    Scene& scene = engine.ActiveScene();
    holder = scene.CreateObject("Holder");
    holder->SetActive(false);
    auto* meddler = holder->AddComponent<Meddler>();
    auto* a = holder->AddComponent<Probe>();
    a->label = "a";
    holder->AddComponent<Probe>()->label = "b";
    GameObject* made = scene.CreateObject("Child", holder.Get());
    made->AddComponent<Probe>()->label = "c";
    meddler->when = c.when;
    meddler->edit = c.edit;
    meddler->sibling = a;
    meddler->child = made;
    meddler->acted = &acted;
    sibling = a;
    child = made;
    acted = false;
  }

  // Makes the engine walk the tree so that the chosen hook runs.
  void Trigger(When when) {
    const bool walkIsActivation = when == When::Created || when == When::Activation;
    holder->SetActive(true);
    if (walkIsActivation) return;
    switch (when) {
      case When::FirstActive:
      case When::PerFrame:
        engine.Frame();
        break;
      case When::Deactivation:
        holder->SetActive(false);
        break;
      case When::Destroy:
        engine.DestroyNow(holder.Get());
        break;
      default:
        break;
    }
  }

  Journal journal;
  Engine engine;
  Ref<GameObject> holder, child;
  Ref<Probe> sibling;
  bool acted = false;
};

TEST_F(TreeEditTest, WalksSurviveHooksThatChangeTheTree) {
  const When whens[] = {When::Created,      When::FirstActive, When::Activation,
                        When::Deactivation, When::PerFrame,    When::Destroy};
  const Edit edits[] = {Edit::DestroySiblingNow,   Edit::DestroyChildNow, Edit::DestroyOwnObjectNow,
                        Edit::DestroySiblingLater, Edit::AddComponents,   Edit::DeactivateOwnObject,
                        Edit::DeactivateChild,     Edit::ToggleOwnObject, Edit::MoveChildToRoot,
                        Edit::ResetScene};
  for (When when : whens) {
    for (Edit edit : edits) {
      SCOPED_TRACE(testing::Message()
                   << "hook " << static_cast<int>(when) << ", edit " << static_cast<int>(edit));
      journal.Clear();
      engine.ResetScene();
      Build({when, edit});
      Trigger(when);
      engine.RunFrames(2);
      EXPECT_TRUE(acted) << "the hook under test never ran";
      switch (edit) {
        case Edit::DestroySiblingNow:
        case Edit::DestroySiblingLater:
          EXPECT_FALSE(sibling);
          break;
        case Edit::DestroyChildNow:
          EXPECT_FALSE(child);
          break;
        case Edit::DestroyOwnObjectNow:
        case Edit::ResetScene:
          EXPECT_FALSE(holder);
          break;
        case Edit::DeactivateChild:
          if (child) {
            EXPECT_FALSE(child->ActiveInHierarchy());
          }
          break;
        case Edit::MoveChildToRoot:
          // Out of the holder's subtree it outlives the holder's destruction.
          ASSERT_TRUE(child);
          EXPECT_EQ(child->Parent(), nullptr);
          EXPECT_EQ(child->GetComponent<Probe>()->IsActiveAndEnabled(), true);
          break;
        default:
          break;
      }
      engine.ResetScene();  // every remaining hook list entry and object goes here
      ExpectLawfulHookOrder(journal.entries);
    }
  }
}

// Every object of a moved subtree belongs to the scene of its new parent: it lives and dies
// with that scene.
TEST_F(TreeEditTest, ReparentingAcrossScenesMovesTheWholeSubtree) {
  struct Move {
    const char* name;
    bool fromKept;  // the subtree starts in the kept objects, its new parent in the active scene
  };
  for (const Move& move : {Move{"into the kept objects", false}, Move{"out of them", true}}) {
    SCOPED_TRACE(move.name);
    engine.ResetScene();
    Scene& from = move.fromKept ? engine.PersistentScene() : engine.ActiveScene();
    Scene& to = move.fromKept ? engine.ActiveScene() : engine.PersistentScene();
    GameObject* mover = from.CreateObject("Mover");
    GameObject* leaf = from.CreateObject("Leaf", from.CreateObject("Middle", mover));
    GameObject* anchor = to.CreateObject("Anchor");
    mover->SetParent(anchor);
    int objects = 0;
    mover->ForEachInHierarchy([&](GameObject& o) {
      EXPECT_EQ(o.GetScene(), &to) << o.Name();
      ++objects;
    });
    EXPECT_EQ(objects, 3);
    Ref<GameObject> leafRef(leaf);
    engine.ResetScene();
    EXPECT_EQ(static_cast<bool>(leafRef), move.fromKept == false);
    if (leafRef) {
      // Reads the scene of the leaf: the old scene is gone.
      leafRef->AddComponent<Probe>()->label = "late";
      EXPECT_TRUE(leafRef->GetComponent<Probe>()->IsActiveAndEnabled());
    }
    if (!move.fromKept) engine.DestroyNow(anchor);  // the kept objects outlive the loop
  }
}

}  // namespace
}  // namespace ink::test
