// The canvas pass: texts, images, canvas groups and sliders drawn over the scene, laid out for the
// 540 x 960 reference screen and scaled to the frame (here 270 x 480, half size).
#include <filesystem>

#include "engine/canvas/canvas.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/core/log.hpp"
#include "headless_graphics.hpp"
#include "support/temp_folder.hpp"

namespace ink::testing {
namespace {

class CanvasPassTest : public HeadlessGraphics {
 protected:
  // Half the reference size both ways, so two canvas units make one pixel.
  static constexpr int kW = 270, kH = 480;

  // Tests call this before they build elements, as it makes the canvas those hang from. The
  // assertion inside needs a function that returns void.
  void Reopen(const std::string& fontPath = render::kDefaultFontPath,
              const std::string& contentRoot = "") {
    ASSERT_TRUE(graphics().Open({.headless = true,
                                 .width = kW,
                                 .height = kH,
                                 .fontPath = fontPath,
                                 .contentRoot = contentRoot}));
    AddCamera({0, 0, -5}, Color::White());
    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // A rectangle covering `anchorMin`..`anchorMax` of its parent (fractions, y down).
  GameObject* Element(GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax) {
    GameObject* object = scene->CreateObject("Element", parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    // With no size added, the rectangle is exactly the anchored share of its parent: {0, 0.4} to
    // {1, 0.6} of the 480 pixel frame covers rows 192 to 288.
    rect->SetSizeDelta({0, 0});
    return object;
  }
  UIImage* Image(GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax, Color color) {
    auto* image = Element(parent, anchorMin, anchorMax)->AddComponent<UIImage>();
    image->color = color;
    return image;
  }
  // Counts over x0..x1 and y0..y1 with the end values left out. Red alone is tested, which is
  // enough for black on white.
  int DarkPixels(const ink::Image& frame, int x0, int y0, int x1, int y1) {
    int dark = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) dark += frame.Pixel(x, y).x < 0.5f ? 1 : 0;
    return dark;
  }

  // Null until Reopen has run.
  GameObject* canvas = nullptr;
};

TEST_F(CanvasPassTest, TextShowsDarkPixelsWhereItIsDrawnWithTheFontOrTheBuiltInFace) {
  for (const char* fontPath : {render::kDefaultFontPath, "/no/such/font.ttf"}) {
    const std::string font = fontPath;
    SCOPED_TRACE(font);
    // The capture starts before Reopen because the font is loaded, and its absence logged, while
    // the device opens. Quiet mode does not keep lines from the capture.
    LogCapture capture;
    log::SetQuiet(true);
    Reopen(font);
    log::SetQuiet(false);
    const bool missing = font != render::kDefaultFontPath;
    EXPECT_EQ(capture.Count("/no/such/font.ttf"), missing ? 1 : 0);
    // Upper half of the screen, text centred in it.
    auto* text = Element(canvas, {0, 0}, {1, 0.5f})->AddComponent<Text>();
    text->text = "INK 42";
    text->fontSize = 80;
    text->color = Color::Black();
    engine.Frame();
    const ink::Image frame = graphics().ReadFrame();
    frame.WritePng(std::string(INKFORGE_BINARY_DIR) +
                   (missing ? "/render_text_builtin.png" : "/render_text.png"));
    // The text's rectangle spans rows 0 to 239, so its centre is row 120 and the band takes rows
    // 100 to 139 across the full width.
    const int inText = DarkPixels(frame, 0, kH / 4 - 20, kW, kH / 4 + 20);
    EXPECT_GT(inText, 300) << "dark pixels in the text's band";
    EXPECT_EQ(DarkPixels(frame, 0, kH / 2, kW, kH), 0) << "nothing below the text's rectangle";
    // Only the loaded font has an atlas; the built-in face does without one.
    EXPECT_EQ(graphics().TextFont()->HasAtlas(), !missing);
    // The next turn opens the device again and adds another camera and canvas, so it needs an
    // empty scene. The pointer must be renewed because Element creates its objects through it.
    scene = &engine.ResetScene("Test");
  }
}

TEST_F(CanvasPassTest, CanvasGroupOpacityFadesEverythingBelowIt) {
  Reopen();
  GameObject* panel = Element(canvas, {0, 0}, {1, 1});
  auto* group = panel->AddComponent<CanvasGroup>();
  Image(panel, {0, 0}, {1, 1}, Color::Black());
  // Black over white leaves 1 - alpha: at 0.5 the pixel reads 0.5. The opacity sits on the panel
  // and the image on its child, so the value has to pass down.
  for (float alpha : {0.0f, 0.5f, 1.0f}) {
    group->alpha = alpha;
    engine.Frame();
    const ink::Image frame = graphics().ReadFrame();
    for (auto [x, y] : {std::pair{kW / 2, kH / 2}, {3, 3}, {kW - 3, kH - 3}})
      EXPECT_NEAR(frame.Pixel(x, y).x, 1.0f - alpha, 0.02f) << alpha;
  }
}

TEST_F(CanvasPassTest, RoundedRectangleLeavesItsCornersOpen) {
  Reopen();
  UIImage* image = Image(canvas, {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0, 0, 1});
  image->cornerRadius = 60;  // canvas units: 30 pixels here
  engine.Frame();
  const ink::Image frame = graphics().ReadFrame();
  // 270 / 4 is cut to 67, while the rectangle's true left edge is at 67.5; its top edge is at row
  // 120.
  const int left = kW / 4, top = kH / 4;
  // The corner arc is centred on (97.5, 150) with radius 30. This pixel lies about 41 away and
  // stays white; the next one sampled, at (97, 122), lies about 27.5 away and is filled.
  EXPECT_NEAR(frame.Pixel(left + 1, top + 1).x, 1.0f, 0.02f) << "corner";
  EXPECT_NEAR(frame.Pixel(left + 30, top + 2).x, 0.0f, 0.02f) << "top edge past the corner";
  EXPECT_NEAR(frame.Pixel(kW / 2, kH / 2).x, 0.0f, 0.02f) << "centre";
}

TEST_F(CanvasPassTest, SliderFillCoversItsValueShareOfTheBar) {
  Reopen();
  GameObject* bar = Element(canvas, {0, 0.4f}, {1, 0.6f});
  Image(bar, {0, 0}, {1, 1}, {0.6f, 0.6f, 0.6f, 1});
  // The fill starts out as wide as the bar, so only the slider can narrow it. It shows over the
  // grey image made before it.
  UIImage* fill = Image(bar, {0, 0}, {1, 1}, {0, 0, 0, 1});
  auto* slider = bar->AddComponent<Slider>();
  slider->fillRect = fill->Rectangle();
  slider->SetValue(0.25f);
  engine.Frame();
  const ink::Image frame = graphics().ReadFrame();
  // A quarter of 270 is 67.5 pixels: column 33 lies inside the fill, column 135 beyond it, where
  // the grey bar shows.
  EXPECT_NEAR(frame.Pixel(kW / 8, kH / 2).x, 0.0f, 0.02f);
  EXPECT_NEAR(frame.Pixel(kW / 2, kH / 2).x, 0.6f, 0.02f);
  EXPECT_NEAR(frame.Pixel(kW / 2, kH / 8).x, 1.0f, 0.02f) << "background outside the bar";
}

TEST_F(CanvasPassTest, ImageSpritesComeFromTheContentFolderOrFallBackToTheirColour) {
  // A 2 x 2 green picture written where the content folder is.
  const test::TempFolder folder;
  const auto& root = folder.Path();
  std::filesystem::create_directories(root / "UI");
  ink::Image picture{2, 2, std::vector<uint8_t>(16, 0)};
  // The 16 bytes are four RGBA pixels; setting bytes 1 and 3 of each gives opaque green.
  for (int i = 0; i < 4; ++i) picture.rgba[i * 4 + 1] = picture.rgba[i * 4 + 3] = 255;
  ASSERT_TRUE(picture.WritePng((root / "UI/Coin.png").string()));
  Reopen(render::kDefaultFontPath, root.string());
  // White leaves the picture's green as it is. The other half names a picture that does not exist,
  // so its own grey has to show.
  Image(canvas, {0, 0}, {0.5f, 1}, Color::White())->sprite = "UI/Coin";
  Image(canvas, {0.5f, 0}, {1, 1}, {0.2f, 0.2f, 0.2f, 1})->sprite = "UI/Missing";
  // Sprites are looked up while the frame is drawn, so the capture must be in place before it. The
  // missing one is reported once.
  LogCapture capture;
  log::SetQuiet(true);
  engine.Frame();
  log::SetQuiet(false);
  const ink::Image frame = graphics().ReadFrame();
  EXPECT_TRUE(ColorNear(frame.Pixel(kW / 4, kH / 2), {0, 1, 0, 1}));
  EXPECT_TRUE(ColorNear(frame.Pixel(kW * 3 / 4, kH / 2), {0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(capture.Count("UI/Missing"), 1);
}

}  // namespace
}  // namespace ink::testing
