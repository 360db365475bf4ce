// Named operations bound to events in content: called in order with their argument, before the
// listeners code adds, re-pointed into each copy of a template, and refused with one line naming
// the file, object and field when they cannot be called.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "support/temp_folder.hpp"

namespace ink::test {
namespace {

namespace fs = std::filesystem;

// Counter's methods have no reference to the fixture, so they record through this pointer. It is
// set only between SetUp and TearDown; an operation run outside that span would dereference null.
std::vector<std::string>* calls = nullptr;

class Bell : public Component {
 public:
  Event<int> onRing;
  // The string given here is the key the scene JSON uses for the event and the field name that
  // appears in load errors.
  void VisitFields(FieldVisitor& v) override { v("onRing", onRing); }
};

// Its three operations cover the argument kinds tried here: none, int and float. Each entry starts
// with the label, which tells one Counter from another in the shared log.
class Counter : public Component {
 public:
  std::string label;
  void VisitFields(FieldVisitor& v) override { v("label", label); }
  void Bump() { calls->push_back(label + " Bump"); }
  void Add(int n) { calls->push_back(label + " Add " + std::to_string(n)); }
  // std::to_string prints a float with six decimals, so an argument of 2 is logged as "2.000000".
  void Scale(float f) { calls->push_back(label + " Scale " + std::to_string(f)); }
};

class EventBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls = &log;
    // Content refers to components and operations by these strings, so they must be registered
    // before Load runs.
    engine.Registry().Add<Bell>("Bell");
    engine.Registry()
        .Add<Counter>("Counter")
        .Operation("Bump", &Counter::Bump)
        .Operation("Add", &Counter::Add)
        .Operation("Scale", &Counter::Scale);
  }
  void TearDown() override { calls = nullptr; }
  // An ofstream does not create folders, so the parent path is made first. The stream is a
  // temporary that closes at the end of the statement, so the text is on disk before anything
  // loads it, and a second write to the same path replaces the first.
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((folder.Path() / file).parent_path());
    std::ofstream(folder.Path() / file) << text;
  }
  // Each call replaces Main.json and installs a new ContentLibrary before loading, so one test can
  // load several scenes in turn. Any template the scene names must be written beforehand.
  void Load(const std::string& scene) {
    Write("Scenes/Main.json", scene);
    engine.SetContent(std::make_unique<ContentLibrary>(folder.Path(), engine));
    engine.LoadSceneNow("Main");
  }
  // There is no null check: the named object must exist and carry a Bell.
  Bell* BellOf(const std::string& name) {
    return engine.ActiveScene().Find(name)->GetComponent<Bell>();
  }
  // Members are destroyed in reverse order, so the engine goes first, while the folder and the log
  // still exist.
  std::vector<std::string> log;
  TempFolder folder;
  Engine engine;
};

TEST_F(EventBindingTest, BoundOperationsRunInOrderBeforeCodeListeners) {
  // The "#door" targets match the object's "id", not its name "Door". Scale's argument is written
  // as the integer 2 and is accepted for a float parameter.
  Load(R"({"objects": [
    {"name": "Door", "id": "door", "components": [{"type": "Counter", "label": "door"}]},
    {"name": "Bell", "components": [{"type": "Bell", "onRing": [
      {"target": "#door", "component": "Counter", "operation": "Add", "argument": 3},
      {"target": "#door", "component": "Counter", "operation": "Bump"},
      {"target": "#door", "component": "Counter", "operation": "Scale", "argument": 2}]}]}
  ]})");
  Bell* bell = BellOf("Bell");
  bell->onRing.AddListener([](int n) { calls->push_back("code " + std::to_string(n)); });
  // The 7 reaches only the code listener; the bound Add still receives the 3 written in the
  // content.
  bell->onRing.Invoke(7);
  EXPECT_EQ(log,
            (std::vector<std::string>{"door Add 3", "door Bump", "door Scale 2.000000", "code 7"}));
  // A call whose target is gone is skipped; the rest still run.
  log.clear();
  engine.ActiveScene().Destroy(engine.ActiveScene().Find("Door"));
  // Destroy takes effect at the end of a frame, so one frame must pass before the door is really
  // gone. The bell sits on another object, so its pointer stays valid.
  engine.Frame();
  bell->onRing.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"code 1"}));
}

TEST_F(EventBindingTest, EachCopyOfATemplateCallsItsOwnTarget) {
  // The Lock's Counter has no label in the template, so both copies start out alike and are
  // labelled after loading.
  Write("Templates/Gate.json", R"({"name": "Gate", "components": [{"type": "Bell", "onRing": [
      {"target": "#lock", "component": "Counter", "operation": "Bump"}]}],
    "children": [{"name": "Lock", "id": "lock", "components": [{"type": "Counter"}]}]})");
  Load(R"({"objects": [
    {"name": "A", "template": "Templates/Gate"},
    {"name": "B", "template": "Templates/Gate"}
  ]})");
  engine.ActiveScene().Find("A/Lock")->GetComponent<Counter>()->label = "a";
  engine.ActiveScene().Find("B/Lock")->GetComponent<Counter>()->label = "b";
  // Ringing B first means that bindings sharing one target would log the same label twice instead
  // of "b Bump" and then "a Bump".
  BellOf("B")->onRing.Invoke(0);
  BellOf("A")->onRing.Invoke(0);
  EXPECT_EQ(log, (std::vector<std::string>{"b Bump", "a Bump"}));
}

TEST_F(EventBindingTest, CallsThatCannotBeMadeAreRefusedWithOneLine) {
  struct Case {
    const char* call;
    const char* expected;
  };
  // Each row changes one thing about a call that would otherwise work, and expects a fragment of
  // the message rather than the whole text.
  const Case cases[] = {
      {R"({"target": "#ghost", "component": "Counter", "operation": "Bump"})",
       "no object with id \"ghost\""},
      {R"({"target": "door", "component": "Counter", "operation": "Bump"})", "expected \"#id\""},
      {R"({"target": "#door", "component": "Bell", "operation": "Bump"})",
       "object \"door\" has no Bell"},
      {R"({"target": "#door", "component": "Nope", "operation": "Bump"})",
       "unknown component type \"Nope\""},
      {R"({"target": "#door", "component": "Counter", "operation": "Open"})",
       "Counter has no operation \"Open\""},
      {R"({"target": "#door", "component": "Counter", "operation": "Add", "argument": 1.5})",
       "Counter.Add takes an int, not a float"},
      {R"({"target": "#door", "component": "Counter", "operation": "Bump", "argument": true})",
       "Counter.Bump takes no argument, not a bool"},
      {R"({"target": "#door", "component": "Counter", "operation": "Add"})",
       "Counter.Add takes an int, not no argument"},
      {R"({"target": "#door", "component": "Counter"})", "needs \"operation\""},
      {R"({"target": "#door", "component": "Counter", "operation": "Bump", "when": 1})",
       "unknown key \"when\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // If the load throws nothing, this stays empty and the three searches for expected text fail,
    // so a wrongly accepted call is reported.
    std::string error;
    try {
      // The call is spliced in as the only element of onRing, which is why the message must point
      // at index [0].
      Load(std::string(R"({"objects": [
        {"name": "Door", "id": "door", "components": [{"type": "Counter"}]},
        {"name": "Bell", "components": [{"type": "Bell", "onRing": [)") +
           c.call + "]}]}]}");
    } catch (const ContentError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find("Main.json"), std::string::npos) << error;
    EXPECT_NE(error.find("field \"onRing\": [0]: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace ink::test
