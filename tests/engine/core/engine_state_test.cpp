// Two engines in one process share nothing: layer names, log lines, event traces and component
// names belong to each engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe.hpp"

namespace ink::test {
namespace {

// Warns through its own engine's log when poked.
class Grumbler : public Component {
 public:
  void Grumble() { GetEngine().GetLog().Warning("grumble from {}", GetGameObject().Name()); }
};

TEST(EngineStateTest, TwoEnginesSideBySideSeeOnlyTheirOwnState) {
  Engine a;
  Engine b;
  a.GetLog().SetQuiet(true);
  b.GetLog().SetQuiet(true);

  // Layer names.
  a.Layers().SetName(8, "Weapon");
  b.Layers().SetName(8, "Enemy");
  EXPECT_EQ(a.Layers().NameToLayer("Weapon"), 8);
  EXPECT_EQ(a.Layers().NameToLayer("Enemy"), -1);
  EXPECT_EQ(b.Layers().NameToLayer("Enemy"), 8);
  EXPECT_EQ(b.Layers().NameToLayer("Weapon"), -1);
  EXPECT_EQ(Engine().Layers().LayerToName(8), "");  // a third, new engine starts clean

  // Component names and operations.
  a.Registry().Add<Grumbler>("Grumbler").Operation("Grumble", &Grumbler::Grumble);
  b.Registry().Add<Grumbler>("Complainer");
  EXPECT_NE(a.Registry().Find("Grumbler"), nullptr);
  EXPECT_EQ(a.Registry().Find("Complainer"), nullptr);
  EXPECT_EQ(b.Registry().Find("Grumbler"), nullptr);
  EXPECT_EQ(b.Registry().NameOf(ComponentTypeOf<Grumbler>()), "Complainer");
  EXPECT_TRUE(a.Registry().HasOperation(ComponentTypeOf<Grumbler>(), "Grumble"));
  EXPECT_FALSE(b.Registry().HasOperation(ComponentTypeOf<Grumbler>(), "Grumble"));

  // Log lines and event traces.
  auto* grumblerA = a.ActiveScene().CreateObject("in A")->AddComponent<Grumbler>();
  auto* grumblerB = b.ActiveScene().CreateObject("in B")->AddComponent<Grumbler>();
  auto* probeA = a.ActiveScene().CreateObject("Poker A")->AddComponent<Probe>();
  auto* probeB = b.ActiveScene().CreateObject("Poker B")->AddComponent<Probe>();
  std::vector<std::string> tracedA, tracedB;
  a.SetEventTrace([&](const std::string& name, const Object*) { tracedA.push_back(name); });
  b.SetEventTrace([&](const std::string& name, const Object*) { tracedB.push_back(name); });
  LogCapture logA(a.GetLog());
  LogCapture logB(b.GetLog());
  LogCapture process;

  EXPECT_TRUE(a.Registry().Invoke(*grumblerA, "Grumble"));
  grumblerB->Grumble();
  probeA->onPoke.Invoke();
  probeA->onPoke.Invoke();
  probeB->onPoke.Invoke();
  a.SetEventTrace({});
  b.SetEventTrace({});

  EXPECT_EQ(logA.Lines(), (std::vector<std::string>{"[warning] grumble from in A"}));
  EXPECT_EQ(logB.Lines(), (std::vector<std::string>{"[warning] grumble from in B"}));
  EXPECT_TRUE(process.Lines().empty());
  EXPECT_EQ(tracedA, (std::vector<std::string>{"onPoke", "onPoke"}));
  EXPECT_EQ(tracedB, (std::vector<std::string>{"onPoke"}));
}

TEST(EngineStateTest, CodeWithNoEngineAtHandWritesToTheProcessLog) {
  Engine engine;
  LogCapture own(engine.GetLog());
  LogCapture process;
  Log::Process().SetQuiet(true);
  log::Warning("no engine here");
  // A stored template belongs to no scene: its objects have no engine either.
  auto stored = std::make_shared<GameObject>("Stored");
  auto child = std::make_shared<GameObject>("Child");
  stored->SetParent(child.get());
  child->SetParent(stored.get());  // refused: its own descendant
  Log::Process().SetQuiet(false);
  EXPECT_TRUE(own.Lines().empty());
  ASSERT_EQ(process.Lines().size(), 2u);
  EXPECT_EQ(process.Lines()[0], "[warning] no engine here");
  EXPECT_NE(process.Lines()[1].find("own descendant"), std::string::npos);
}

}  // namespace
}  // namespace ink::test
