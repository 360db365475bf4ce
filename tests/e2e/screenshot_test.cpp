#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "run_inkforge.hpp"
#include "support/temp_folder.hpp"

namespace ink::e2e {
namespace {

namespace fs = std::filesystem;

uint32_t BigEndian(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
         (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

TEST(ScreenshotTest, HeadlessRunWritesAPortraitPngOfTheMainScene) {
  const test::TempFolder folder;
  const fs::path& dir = folder.Path();
  const fs::path png = dir / "out.png";
  const RunResult r = RunInkforge("--headless --frames 30 --data-dir " + (dir / "data").string() +
                                  " --screenshot " + png.string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string bytes = ReadFile(png);
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian(bytes, 16), 540u);
  EXPECT_EQ(BigEndian(bytes, 20), 960u);
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

Picture ShotAtFrame(const fs::path& dir, int frames) {
  const fs::path png = dir / ("frame" + std::to_string(frames) + ".png");
  const RunResult r = RunInkforge("--headless --frames " + std::to_string(frames) + " --data-dir " +
                                  (dir / "data").string() + " --screenshot " + png.string());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  Picture picture;
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load(png.string().c_str(), &picture.width, &picture.height, &channels, 4),
      stbi_image_free);
  EXPECT_NE(pixels, nullptr) << png << ": " << stbi_failure_reason();
  if (pixels)
    picture.rgba.assign(pixels.get(), pixels.get() + size_t(picture.width) * picture.height * 4);
  return picture;
}

// The menu shows the player in the middle of the lower half, running in place until play starts:
// between two moments only the pixels of the track's middle change, where the character runs
// and the first coins spin. The box is that column, from the horizon to the character's feet
// with some room around it; the title, the tap hint and the rest of the track stay still. The
// hand cursor pulsing below the tap hint is left out.
TEST(ScreenshotTest, TheMenusCharacterIsDrawnAndMovesWhileTheRestStaysStill) {
  const test::TempFolder folder;
  const Picture early = ShotAtFrame(folder.Path(), 30);
  const Picture later = ShotAtFrame(folder.Path(), 75);
  ASSERT_EQ(early.width, 540);
  ASSERT_EQ(early.height, 960);
  ASSERT_EQ(later.rgba.size(), early.rgba.size());

  const int left = early.width * 2 / 5, right = early.width * 3 / 5;
  const int top = early.height * 3 / 10, bottom = early.height * 3 / 4;
  const int handTop = early.height * 5 / 6;
  int inside = 0, outside = 0;
  for (int y = 0; y < early.height; ++y) {
    for (int x = 0; x < early.width; ++x) {
      const size_t at = (size_t(y) * early.width + x) * 4;
      int change = 0;
      for (int c = 0; c < 3; ++c)
        change = std::max(change, std::abs(int(early.rgba[at + c]) - int(later.rgba[at + c])));
      if (change <= 8) continue;  // below what a moving limb makes
      if (y >= handTop) continue;
      const bool inBox = x >= left && x < right && y >= top && y < bottom;
      ++(inBox ? inside : outside);
    }
  }
  EXPECT_GE(inside, 200) << "the character barely moved";
  EXPECT_LE(outside, inside / 50) << "pixels away from the character changed";
}

TEST(ScreenshotTest, UnwritablePathIsOneLineAndAFailure) {
  const test::TempFolder data;
  const RunResult r = RunInkforge("--headless --frames 2 --data-dir " + data.Path().string() +
                                  " --screenshot /nonexistent-folder/shot.png");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(CountLines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("/nonexistent-folder/shot.png"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ink::e2e
