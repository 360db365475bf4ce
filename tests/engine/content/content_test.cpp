/*
 * Loads scenes, templates and settings from JSON files written into a temporary folder and checks
 * the objects or the errors that come out. The fixture registers two component types; a test
 * writes its files with Write, installs a library over the folder with Library, and then loads a
 * scene by name. LoadError wraps these steps for broken scenes and hands back the error text. The
 * engine and the folder belong to the fixture and are new for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_library.hpp"
#include "engine/core/probe.hpp"
#include "support/temp_folder.hpp"

namespace ink::test {
namespace {

namespace fs = std::filesystem;

// A content folder written by the test.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "Scenes");
    engine.Registry().Add<Probe>("Probe");
    engine.Registry().Add<Plain>("Plain");
  }
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(root / file) << text;
  }
  ContentLibrary& Library() {
    auto lib = std::make_unique<ContentLibrary>(root, engine);
    // The reference is taken before the move because the pointer is empty afterwards. The engine
    // owns the library from then on, and callers only borrow it.
    ContentLibrary& ref = *lib;
    engine.SetContent(std::move(lib));
    return ref;
  }
  std::string LoadError(const std::string& sceneText) {
    Write("Scenes/Bad.json", sceneText);
    // Each call installs a new library, so a case doesn't depend on the one used for the case
    // before.
    Library();
    try {
      engine.LoadSceneNow("Bad");
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
  // The order of these members matters: root is read from folder, and since destruction runs
  // backwards, the engine goes before the folder its content came from.
  TempFolder folder;
  fs::path root = folder.Path();
  Engine engine;
};

TEST_F(ContentTest, LoadsObjectsFieldsReferencesAndTemplates) {
  Write("Templates/Crate.json", R"({"name": "Crate", "id": "crate", "tag": "Box",
    "components": [{"type": "Plain", "speed": 2.5}],
    "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
  Write("Scenes/Main.json", R"({"objects": [
    {"name": "Target", "id": "target", "position": [1, 2, 3], "rotation": [0, 90, 0]},
    {"name": "Crate A", "template": "Templates/Crate", "position": [5, 0, 0],
     "components": [{"type": "Plain", "speed": 9}]},
    {"name": "Holder", "components": [{"type": "Probe", "label": "holder", "value": 3,
      "other": "#target"}]}
  ]})");
  Library();
  engine.LoadSceneNow("Main");
  Scene& scene = engine.ActiveScene();
  // Target, Crate A and Holder. The crate's lid is a child and the template itself adds no root.
  ASSERT_EQ(scene.Roots().size(), 3u);
  GameObject* crate = scene.Find("Crate A");
  ASSERT_NE(crate, nullptr);
  // The scene gives no tag, so this one comes from the template, while the speed of 9 in the scene
  // replaces the template's 2.5 on the same component.
  EXPECT_EQ(crate->Tag(), "Box");
  EXPECT_EQ(crate->GetComponent<Plain>()->speed, 9.0f);  // template field overridden
  // The lid sits one unit above a crate placed at height 0, and its world height is 1.
  EXPECT_NEAR(crate->Find("Lid")->Position().y, 1.0f, 1e-6f);
  auto* probe = scene.Find("Holder")->GetComponent<Probe>();
  EXPECT_EQ(probe->label, "holder");
  EXPECT_EQ(probe->other.Get(), scene.Find("Target"));
  // The template itself is stored once and shared.
  EXPECT_EQ(engine.Content().LoadPrefab("Templates/Crate"),
            engine.Content().LoadPrefab("Templates/Crate"));
}

TEST_F(ContentTest, BadContentNamesFileObjectAndField) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The expected texts are fragments, matched anywhere in the message. Nested objects are named by
  // their path, as in A/B, and a bad reference is reported at the field that holds it.
  const Case cases[] = {
      {R"({"objects": [ {"name": "A",] })", "not valid JSON at byte"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "object \"A\": unknown component type \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Plain", "sped": 1}]}]})",
       "object \"A\", component Plain: unknown field \"sped\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Plain", "speed": "fast"}]}]})",
       "object \"A\", component Plain, field \"speed\": expected a number"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B",
          "components": [{"type": "Probe", "other": "#ghost"}]}]}]})",
       "object \"A/B\", component Probe, field \"other\": no object with id \"ghost\""},
      {R"({"objects": [{"name": "A", "template": "Templates/Missing"}]})",
       "resource \"Templates/Missing\" not found"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key \"colour\""},
  };
  for (const Case& c : cases) {
    const std::string error = LoadError(c.text);
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;  // one line
  }
}

TEST_F(ContentTest, MissingFolderAndSceneAreErrors) {
  // A missing root folder fails as the library is built, but a missing scene fails only when it is
  // loaded, as the second half shows.
  EXPECT_THROW(ContentLibrary(root / "nowhere", engine), ContentError);
  Library();
  try {
    engine.LoadSceneNow("Absent");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Scenes/Absent.json: missing"), std::string::npos);
  }
}

TEST_F(ContentTest, SettingsNameLayersAndOverridesReplaceFields) {
  Write("Settings.json", R"({"layers": {"8": "Weapon"}})");
  Write("Scenes/Main.json", R"({"objects": [{"name": "A", "layer": "Weapon",
    "components": [{"type": "Plain", "speed": 1}]}]})");
  ContentLibrary& lib = Library();
  // The override is added before the load and names a component type and field, not an object. It
  // wins over the 1 written in the scene.
  lib.AddFieldOverride("Plain", "speed", 4.0);
  engine.LoadSceneNow("Main");
  GameObject* a = engine.ActiveScene().Find("A");
  EXPECT_EQ(a->Layer(), 8);
  EXPECT_EQ(engine.Layers().NameToLayer("Weapon"), 8);
  EXPECT_EQ(Engine().Layers().NameToLayer("Weapon"), -1);  // named for this engine only
  EXPECT_EQ(a->GetComponent<Plain>()->speed, 4.0f);
}

TEST_F(ContentTest, SceneLoadRunsAllCreatedHooksBeforeAnyFirstActiveHook) {
  Journal journal;
  // This static pointer refers to a local, so it has to be cleared before the test ends: the
  // engine and its probes belong to the fixture and outlive the journal.
  Probe::journal = &journal;
  Write("Scenes/Main.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}],
     "children": [{"name": "A1", "components": [{"type": "Probe", "label": "a1"}]}]},
    {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})");
  Library();
  engine.LoadSceneNow("Main");
  engine.Frame();
  Probe::journal = nullptr;
  // Three probes with three hooks each make nine entries; whatever the frame records after them is
  // left out of the comparison.
  const std::vector<std::string> head(journal.entries.begin(), journal.entries.begin() + 9);
  // Awake and OnEnable run as a pair for each object, parents before children, and Start comes
  // only after the last object has had both.
  EXPECT_EQ(head,
            (std::vector<std::string>{"a:Awake", "a:OnEnable", "a1:Awake", "a1:OnEnable", "b:Awake",
                                      "b:OnEnable", "a:Start", "a1:Start", "b:Start"}));
}

}  // namespace
}  // namespace ink::test
