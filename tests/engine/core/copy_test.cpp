/*
 * Copies objects with Scene::Instantiate and checks what the copy holds: field values, references,
 * placement and what its Awake can see. The last test covers events instead, with listener order,
 * removal by id and tracing. Every test builds its own Engine, so none depends on another.
 * Originals are filled in completely before they are copied.
 */
#include <gtest/gtest.h>

#include "probe.hpp"

namespace ink::test {
namespace {

TEST(CopyTest, CopiesSceneFieldsAndRepointsInternalReferences) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* outside = scene.CreateObject("Outside");

  GameObject* root = scene.CreateObject("Root");
  GameObject* child = scene.CreateObject("Child", root);
  child->SetLocalPosition({1, 2, 3});
  auto* rootProbe = root->AddComponent<Probe>();
  auto* childProbe = child->AddComponent<Probe>();
  rootProbe->label = "root";
  rootProbe->value = 7;
  rootProbe->other = child;            // inside the copied subtree
  rootProbe->otherProbe = childProbe;  // inside, component reference
  // The counter and the listener added below do not reach the copy, which reads 0 and has no
  // listeners.
  rootProbe->privateCounter = 99;
  rootProbe->onPoke.AddListener([] {});
  childProbe->other = outside;  // outside: kept as is

  GameObject* copy = scene.Instantiate(*root);
  auto* copyRoot = copy->GetComponent<Probe>();
  GameObject* copyChild = copy->GetChild(0);
  auto* copyChildProbe = copyChild->GetComponent<Probe>();

  EXPECT_NE(copy, root);
  EXPECT_EQ(copyRoot->label, "root");
  EXPECT_EQ(copyRoot->value, 7);
  EXPECT_EQ(copyRoot->other.Get(), copyChild);
  EXPECT_EQ(copyRoot->otherProbe.Get(), copyChildProbe);
  EXPECT_EQ(copyChildProbe->other.Get(), outside);
  EXPECT_EQ(copyRoot->privateCounter, 0);
  EXPECT_EQ(copyRoot->onPoke.ListenerCount(), 0);
  EXPECT_EQ(copyChild->LocalPosition(), glm::vec3(1, 2, 3));
}

TEST(CopyTest, CreatedHooksOfACopySeeItsFields) {
  struct Reader : Component {
    int value = 0;
    // Starting at -1 separates the failures: -1 means Awake never ran, while 0 means it ran before
    // the fields were copied.
    int seenInAwake = -1;
    void VisitFields(FieldVisitor& v) override { v("value", value); }
    void Awake() override { seenInAwake = value; }
  };
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* original = scene.CreateObject("Original");
  original->AddComponent<Reader>()->value = 42;
  GameObject* copy = scene.Instantiate(*original);
  EXPECT_EQ(copy->GetComponent<Reader>()->seenInAwake, 42);
}

TEST(CopyTest, CopyOfChildAtRootKeepsWorldPlacement) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* parent = scene.CreateObject("P");
  parent->SetPosition({5, 0, 0});
  GameObject* child = scene.CreateObject("C", parent);
  child->SetLocalPosition({1, 0, 0});
  // The child sits at 5 + 1 = 6 in the world. Its copy has no parent, so keeping only the local
  // position would put it at 1.
  GameObject* copy = scene.Instantiate(*child);
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_NEAR(copy->Position().x, 6.0f, 1e-5f);
}

TEST(EventTest, ListenersRunInOrderAndTraceNamesTheField) {
  Engine engine;
  auto* probe = engine.ActiveScene().CreateObject("Poker")->AddComponent<Probe>();
  std::vector<int> order;
  probe->onPoke.AddListener([&] { order.push_back(1); });
  // AddListener returns an id, kept here so that the middle listener can be removed between the
  // two calls.
  const int second = probe->onPoke.AddListener([&] { order.push_back(2); });
  probe->onPoke.AddListener([&] { order.push_back(3); });
  std::vector<std::string> traced;
  engine.SetEventTrace([&](const std::string& name, const Object* owner) {
    // The cast assumes that the event's owner is a component, as it is for Probe; another owner
    // would give a null pointer here.
    traced.push_back(name + " by " + dynamic_cast<const Component*>(owner)->GetGameObject().Name());
  });
  probe->onPoke.Invoke();
  probe->onPoke.RemoveListener(second);
  probe->onPoke.Invoke();
  // The trace refers to a vector declared after the engine and so destroyed before it; clearing
  // the trace keeps the engine from holding a dangling reference.
  engine.SetEventTrace({});
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
  // The trace runs once per Invoke and not per listener: two entries for five listener calls.
  EXPECT_EQ(traced, (std::vector<std::string>{"onPoke by Poker", "onPoke by Poker"}));
}

}  // namespace
}  // namespace ink::test
