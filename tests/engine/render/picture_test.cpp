// Saved pictures of a run: drawn at a size of their own into a buffer of their own, with the
// screen's view scaled to fit, whether or not the frame itself is drawn.
#include "engine/canvas/canvas.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/render/contact_sheet.hpp"
#include "headless_graphics.hpp"

namespace ink::testing {
namespace {

class PictureTest : public HeadlessGraphics {
 protected:
  static constexpr int kPictureWidth = kWidth / 2, kPictureHeight = kHeight / 2;

  // A red cube in the middle of a blue view, and a green canvas strip over the top tenth.
  void BuildScene() {
    AddCamera({0, 0, -5}, {0, 0, 1, 1});
    cube = AddCube({0, 0, 0}, Color::Red());
    GameObject* canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* strip = scene->CreateObject("Strip", canvas);
    auto* rect = strip->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 0.1f});
    rect->SetSizeDelta({0, 0});
    strip->AddComponent<UIImage>()->color = Color(0, 1, 0, 1);
  }

  Image TakeRequestedPicture() {
    graphics().RequestPicture(kPictureWidth, kPictureHeight);
    engine.Frame();
    Image picture;
    EXPECT_TRUE(graphics().TakePicture(picture));
    return picture;
  }

  GameObject* cube = nullptr;
};

TEST_F(PictureTest, APictureIsTheFrameShrunkToItsSize) {
  BuildScene();
  // Drawn with the frame (a window), the picture is the frame scaled down on the GPU; drawn on
  // its own (headless), it is drawn straight at its size. Either way it shows what the frame
  // shows: pixels whose 2 x 2 block in the frame is of one colour come out in that colour.
  for (const bool frameDrawn : {true, false}) {
    SCOPED_TRACE(frameDrawn ? "with the frame" : "on its own");
    graphics().SetRendering(frameDrawn);
    const Image picture = TakeRequestedPicture();
    ASSERT_EQ(picture.width, kPictureWidth);
    ASSERT_EQ(picture.height, kPictureHeight);
    graphics().SetRendering(true);
    engine.Frame();
    const Image frame = graphics().ReadFrame();
    const Image shrunk = ContactSheet::Shrink(frame, kPictureWidth);
    int compared = 0;
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x) {
        const glm::vec4 c = frame.Pixel(2 * x, 2 * y);
        const bool uniform = frame.Pixel(2 * x + 1, 2 * y) == c &&
                             frame.Pixel(2 * x, 2 * y + 1) == c &&
                             frame.Pixel(2 * x + 1, 2 * y + 1) == c;
        if (!uniform && !frameDrawn) continue;
        ++compared;
        // The GPU's average of a block rounds where the CPU's truncates: one level apart at most.
        ASSERT_TRUE(ColorNear(picture.Pixel(x, y), Color(shrunk.Pixel(x, y)), 0.01f))
            << x << ", " << y;
      }
    EXPECT_GT(compared, kPictureWidth * kPictureHeight * 9 / 10);
    EXPECT_TRUE(ColorNear(picture.Pixel(kPictureWidth / 2, kPictureHeight / 2), Color::Red()));
    EXPECT_TRUE(ColorNear(picture.Pixel(kPictureWidth / 2, 2), Color(0, 1, 0, 1)));
    EXPECT_TRUE(ColorNear(picture.Pixel(1, kPictureHeight - 2), {0, 0, 1, 1}));
  }
}

TEST_F(PictureTest, OnlyFramesWithAPictureAreDrawnWhileDrawingIsOff) {
  BuildScene();
  graphics().SetRendering(false);
  const Image picture = TakeRequestedPicture();
  EXPECT_TRUE(ColorNear(picture.Pixel(kPictureWidth / 2, kPictureHeight / 2), Color::Red()));
  const int drawCalls = graphics().LastFrameStats().drawCalls;
  EXPECT_GT(drawCalls, 0);
  // Out of view the cube would cost no draw call: a frame that drew would show fewer.
  cube->SetPosition({0, 0, -50});
  engine.Frame();
  EXPECT_EQ(graphics().LastFrameStats().drawCalls, drawCalls);
  Image none;
  EXPECT_FALSE(graphics().TakePicture(none)) << "no picture was asked for";
  EXPECT_TRUE(none.Empty());
}

TEST_F(PictureTest, APictureIsTakenOnceIntoTheStorageItIsGiven) {
  BuildScene();
  graphics().SetRendering(false);
  graphics().RequestPicture(kPictureWidth, kPictureHeight);
  engine.Frame();
  Image picture;
  picture.rgba.resize(size_t{kPictureWidth} * kPictureHeight * 4);
  const uint8_t* storage = picture.rgba.data();
  ASSERT_TRUE(graphics().TakePicture(picture));
  EXPECT_EQ(picture.rgba.data(), storage);
  EXPECT_TRUE(ColorNear(picture.Pixel(kPictureWidth / 2, kPictureHeight / 2), Color::Red()));
  EXPECT_FALSE(graphics().TakePicture(picture)) << "taken twice";
}

}  // namespace
}  // namespace ink::testing
