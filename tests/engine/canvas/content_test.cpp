/*
 * Loads user interfaces from JSON scenes in a temporary folder and checks what the engine builds
 * from them. Each test writes its scene, registers the canvas components, hands the engine a
 * ContentLibrary over the folder and then loads the scene by name. From there the tests go
 * separate ways: one reads the layout, one clicks a button and reads the calls it made, and one
 * expects the load to throw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/canvas/canvas_components.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "support/temp_folder.hpp"

namespace ink {
namespace {

namespace fs = std::filesystem;

// No frame is run here, so the rectangles and the slider's fill must already be right when
// LoadSceneNow returns.
TEST(CanvasContentTest, AUserInterfaceLoadedFromContentIsLaidOutBeforeItsFirstFrame) {
  const test::TempFolder folder;
  const fs::path& root = folder.Path();
  fs::create_directories(root / "Scenes");
  // The Slider names its fill by id although that object appears further down, among its children,
  // so references have to work for objects declared later in the file.
  std::ofstream(root / "Scenes/Hud.json") << R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Progress", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
          "anchoredPosition": [0, 40], "sizeDelta": [-40, 24]},
         {"type": "Image", "color": "#202020", "cornerRadius": 12},
         {"type": "Slider", "value": 1.7, "fillRect": "#fill"}],
       "children": [
         {"name": "Fill", "id": "fill", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0.2, 0.9, 0.3], "raycastTarget": false}]}]},
      {"name": "Level", "components": [
         {"type": "RectTransform", "sizeDelta": [300, 60]},
         {"type": "Text", "text": "LEVEL 1", "fontSize": 48, "alignment": 4}]}]}
  ]})";
  // Twice the 540 x 960 reference in both directions, so one canvas unit is two pixels in the
  // expected rectangles.
  Engine engine({.screenWidth = 1080, .screenHeight = 1920});
  RegisterCanvasComponents(engine.Registry());
  engine.SetContent(std::make_unique<ContentLibrary>(root, engine));
  engine.LoadSceneNow("Hud");

  GameObject* progress = engine.ActiveScene().Find("Canvas/Progress");
  ASSERT_NE(progress, nullptr);
  const Rect bar = progress->GetComponent<RectTransform>()->ScreenRect();
  // The bar stretches across 540 units less 40, which leaves 500 units or 1000 pixels, starting 20
  // units or 40 pixels from the left. Its top is 40 units down, which is 80 pixels.
  EXPECT_EQ(bar.min, glm::vec2(40, 80));
  EXPECT_EQ(bar.size, glm::vec2(1000, 48));
  auto* slider = progress->GetComponent<Slider>();
  // The content asks for 1.7, which is clamped to the top of the slider's range just as a value
  // set from code is.
  EXPECT_EQ(slider->Value(), 1.0f);
  const Rect fill = progress->Find("Fill")->GetComponent<RectTransform>()->ScreenRect();
  // At full value the fill covers the whole bar; a fill cut off at another value would be
  // narrower.
  EXPECT_EQ(fill.size, glm::vec2(1000, 48));
  EXPECT_EQ(progress->GetComponent<UIImage>()->cornerRadius, 12.0f);

  auto* level = engine.ActiveScene().Find("Canvas/Level")->GetComponent<Text>();
  EXPECT_EQ(level->text, "LEVEL 1");
  EXPECT_EQ(level->alignment, TextAlignment::MiddleCenter);
  // 300 x 60 units are 600 x 120 pixels around the centre (540, 960), so the corner is at 540 -
  // 300 = 240 and 960 - 60 = 900.
  EXPECT_EQ(level->ScreenRect().min, glm::vec2(240, 900));
}

// Writes down the operations content calls on it.
struct Counter : Component {
  // Calls are kept as text in one list, so a single comparison covers the operation, its converted
  // argument and the order.
  std::vector<std::string> calls;
  void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
  void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  void Reset() { calls.push_back("Reset"); }
};

TEST(CanvasContentTest, AButtonFromContentCallsTheNamedOperationsOfItsTargetsWhenClicked) {
  const test::TempFolder folder;
  const fs::path& root = folder.Path();
  fs::create_directories(root / "Scenes");
  std::ofstream(root / "Scenes/Calls.json") << R"({"objects": [
    {"name": "Target", "id": "target", "components": [{"type": "Counter"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Go", "components": [
         {"type": "RectTransform", "sizeDelta": [200, 100]},
         {"type": "Image"},
         {"type": "Button", "onClick": [
            {"target": "#target", "component": "Counter", "operation": "Add", "argument": 3},
            {"target": "#target", "component": "Counter", "operation": "Scale", "argument": 2.5},
            {"target": "#target", "component": "Counter", "operation": "Say", "argument": "hi"},
            {"target": "#target", "component": "Counter", "operation": "Reset"}]}]}]}
  ]})";
  Engine engine;
  RegisterCanvasComponents(engine.Registry());
  // The names given here are the ones the scene uses for its component type and operations, so
  // they are registered before the scene is loaded.
  engine.Registry()
      .Add<Counter>("Counter")
      .Operation("Add", &Counter::Add)
      .Operation("Scale", &Counter::Scale)
      .Operation("Say", &Counter::Say)
      .Operation("Reset", &Counter::Reset);
  engine.SetContent(std::make_unique<ContentLibrary>(root, engine));
  engine.LoadSceneNow("Calls");
  LogCapture capture(engine.GetLog());

  // The button is centred on the default screen, and (270, 480) is its middle. Press and release
  // go into separate frames, as a real click would.
  engine.GetInput().Push({PointerEvent::Type::Press, {270, 480}});
  engine.Frame();
  engine.GetInput().Push({PointerEvent::Type::Release, {270, 480}});
  engine.Frame();

  auto* counter = engine.ActiveScene().Find("Target")->GetComponent<Counter>();
  // The calls run in the order the content lists them. The float reads 2.500000 because
  // std::to_string prints six decimals.
  EXPECT_EQ(counter->calls,
            (std::vector<std::string>{"Add 3", "Scale 2.500000", "Say hi", "Reset"}));
}

// The call lacks its target and also has an array as its argument; the message has to point at the
// missing target, with the field and the index of the call in its list.
TEST(CanvasContentTest, ABrokenButtonCallIsAContentErrorNamingTheFieldAndTheKey) {
  const test::TempFolder folder;
  const fs::path& root = folder.Path();
  fs::create_directories(root / "Scenes");
  std::ofstream(root / "Scenes/Bad.json") << R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Go", "components": [{"type": "RectTransform"},
         {"type": "Button", "onClick": [{"operation": "Add", "argument": [1]}]}]}]}
  ]})";
  Engine engine;
  RegisterCanvasComponents(engine.Registry());
  engine.SetContent(std::make_unique<ContentLibrary>(root, engine));
  try {
    engine.LoadSceneNow("Bad");
    // Reached only when the load did not throw, which would otherwise let the test pass without
    // checking anything.
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("field \"onClick\": [0]: needs \"target\""),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace ink
