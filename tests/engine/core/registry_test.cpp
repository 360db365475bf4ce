// Component classes by name and their named operations (what clip events and content bindings
// call).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe.hpp"

namespace ink::test {
namespace {

// Writes down every operation called on it.
class Thrower : public Component {
 public:
  // Each operation below takes a different kind of argument (none, float, int, bool, string) and
  // leaves a text here, so a test sees both which one ran and what value reached it.
  std::vector<std::string> calls;
  void OnThrowComplete() { calls.push_back("complete"); }
  // std::to_string writes six decimals, so 2.5 becomes "power 2.500000"; the expected texts depend
  // on that.
  void SetPower(float power) { calls.push_back("power " + std::to_string(power)); }
  void SetCount(int count) { calls.push_back("count " + std::to_string(count)); }
  void SetArmed(bool armed) { calls.push_back(armed ? "armed" : "disarmed"); }
  void Say(const std::string& text) { calls.push_back("say " + text); }
};

class RegistryTest : public ::testing::Test {
 protected:
  // No argument types are listed here: they come from the signatures of the member pointers, and
  // Invoke checks its argument against them.
  void SetUp() override {
    engine.Registry()
        .Add<Thrower>("Thrower")
        .Operation("OnThrowComplete", &Thrower::OnThrowComplete)
        .Operation("SetPower", &Thrower::SetPower)
        .Operation("SetCount", &Thrower::SetCount)
        .Operation("SetArmed", &Thrower::SetArmed)
        .Operation("Say", &Thrower::Say);
    thrower = engine.ActiveScene().CreateObject("Hand")->AddComponent<Thrower>();
    // LogCapture still receives lines while the log is quiet, which the warning tests rely on.
    engine.GetLog().SetQuiet(true);
  }
  ComponentRegistry& Registry() { return engine.Registry(); }
  Engine engine;
  Thrower* thrower = nullptr;
};

TEST_F(RegistryTest, InvokeCallsTheNamedMemberWithItsArgument) {
  struct Case {
    const char* operation;
    OperationArg arg;
    const char* call;
  };
  const Case cases[] = {
      {"OnThrowComplete", {}, "complete"}, {"SetPower", 2.5f, "power 2.500000"},
      {"SetPower", 3, "power 3.000000"},  // a whole number where a float is wanted
      {"SetCount", 7, "count 7"},          {"SetArmed", true, "armed"},
      {"SetArmed", false, "disarmed"},     {"Say", std::string("hi"), "say hi"},
  };
  // One capture spans all the cases, so a single stray warning from any successful call, the int
  // passed for a float included, fails the test.
  LogCapture capture(engine.GetLog());
  for (const Case& c : cases) {
    // Emptied for each case so that the comparison below also proves the operation ran exactly
    // once.
    thrower->calls.clear();
    EXPECT_TRUE(Registry().Invoke(*thrower, c.operation, c.arg)) << c.operation;
    EXPECT_EQ(thrower->calls, std::vector<std::string>{c.call}) << c.operation;
  }
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RegistryTest, UnknownOperationsAndWrongArgumentsWarnAndCallNothing) {
  struct Case {
    const char* operation;
    OperationArg arg;
    const char* warning;
  };
  // Conversion goes one way: an int is accepted for a float, but a float for an int and an int for
  // a bool are refused. The warnings are matched as substrings, so some rows give only the telling
  // part.
  const Case cases[] = {
      {"OnThrowStart", {}, "Thrower has no operation \"OnThrowStart\""},
      {"", {}, "Thrower has no operation \"\""},
      {"onthrowcomplete", {}, "no operation \"onthrowcomplete\""},  // names are exact
      {"OnThrowComplete", 1.0f, "Thrower.OnThrowComplete takes no argument, not a float"},
      {"SetPower", {}, "Thrower.SetPower takes a float, not no argument"},
      {"SetPower", std::string("2"), "takes a float, not a string"},
      {"SetCount", 2.0f, "Thrower.SetCount takes an int, not a float"},  // no silent rounding
      {"SetArmed", 1, "takes a bool, not an int"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case lets the count below mean one warning per refused call.
    LogCapture capture(engine.GetLog());
    EXPECT_FALSE(Registry().Invoke(*thrower, c.operation, c.arg)) << c.operation;
    EXPECT_TRUE(thrower->calls.empty()) << c.operation;
    // Stops the test on a wrong count, because the next lines index the first captured line.
    ASSERT_EQ(capture.Lines().size(), 1u) << c.operation;
    EXPECT_NE(capture.Lines()[0].find("[warning]"), std::string::npos);
    EXPECT_NE(capture.Lines()[0].find(c.warning), std::string::npos) << capture.Lines()[0];
  }
}

TEST_F(RegistryTest, ClassesWithoutOperationsOrUnregisteredHaveNone) {
  // Registered but given no operations, unlike Probe, which stays unknown to the registry. Both
  // must answer false and warn, not fail.
  Registry().Add<Plain>("Plain");
  GameObject* go = engine.ActiveScene().CreateObject("B");
  Component* plain = go->AddComponent<Plain>();
  Component* probe = go->AddComponent<Probe>();  // never registered here

  EXPECT_TRUE(Registry().HasOperation(ComponentTypeOf<Thrower>(), "SetPower"));
  // Being a hook of Component does not make a method callable by name; only names passed to
  // Operation count.
  EXPECT_FALSE(Registry().HasOperation(ComponentTypeOf<Thrower>(), "Update"));
  EXPECT_FALSE(Registry().HasOperation(ComponentTypeOf<Plain>(), "SetPower"));
  EXPECT_FALSE(Registry().HasOperation(ComponentTypeOf<Probe>(), "Start"));

  LogCapture capture(engine.GetLog());
  EXPECT_FALSE(Registry().Invoke(*plain, "SetPower", 1.0f));
  // Leaving out the third argument means calling with no argument.
  EXPECT_FALSE(Registry().Invoke(*probe, "Start"));
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_NE(capture.Lines()[0].find("Plain has no operation \"SetPower\""), std::string::npos);
  // An unregistered class is named by its C++ name.
  EXPECT_NE(capture.Lines()[1].find("ink::test::Probe has no operation \"Start\""),
            std::string::npos)
      << capture.Lines()[1];
}

TEST_F(RegistryTest, NamesFindClassesAndARenameDropsTheOldName) {
  // Compared by address: Find hands back the same type object that ComponentTypeOf refers to, or
  // null for an unknown name.
  EXPECT_EQ(Registry().Find("Thrower"), &ComponentTypeOf<Thrower>());
  EXPECT_EQ(Registry().NameOf(ComponentTypeOf<Thrower>()), "Thrower");
  // Class names are matched with their case, as operation names are.
  EXPECT_EQ(Registry().Find("thrower"), nullptr);

  // Naming again keeps the operations and answers only to the new name.
  Registry().Add<Thrower>("Pitcher");
  EXPECT_EQ(Registry().Find("Thrower"), nullptr);
  EXPECT_EQ(Registry().Find("Pitcher"), &ComponentTypeOf<Thrower>());
  EXPECT_EQ(Registry().NameOf(ComponentTypeOf<Thrower>()), "Pitcher");
  EXPECT_TRUE(Registry().Invoke(*thrower, "OnThrowComplete"));
}

}  // namespace
}  // namespace ink::test
