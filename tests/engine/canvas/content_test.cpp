#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/canvas/canvas_components.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "support/temp_folder.hpp"

namespace ink {
namespace {

namespace fs = std::filesystem;

TEST(CanvasContentTest, AUserInterfaceLoadedFromContentIsLaidOutBeforeItsFirstFrame) {
  const test::TempFolder folder;
  const fs::path& root = folder.Path();
  fs::create_directories(root / "Scenes");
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
  Engine engine({.screenWidth = 1080, .screenHeight = 1920});
  RegisterCanvasComponents(engine.Registry());
  engine.SetContent(std::make_unique<ContentLibrary>(root, engine));
  engine.LoadSceneNow("Hud");

  GameObject* progress = engine.ActiveScene().Find("Canvas/Progress");
  ASSERT_NE(progress, nullptr);
  const Rect bar = progress->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(bar.min, glm::vec2(40, 80));
  EXPECT_EQ(bar.size, glm::vec2(1000, 48));
  auto* slider = progress->GetComponent<Slider>();
  EXPECT_EQ(slider->Value(), 1.0f);
  const Rect fill = progress->Find("Fill")->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(fill.size, glm::vec2(1000, 48));
  EXPECT_EQ(progress->GetComponent<UIImage>()->cornerRadius, 12.0f);

  auto* level = engine.ActiveScene().Find("Canvas/Level")->GetComponent<Text>();
  EXPECT_EQ(level->text, "LEVEL 1");
  EXPECT_EQ(level->alignment, TextAlignment::MiddleCenter);
  EXPECT_EQ(level->ScreenRect().min, glm::vec2(240, 900));
}

}  // namespace
}  // namespace ink
