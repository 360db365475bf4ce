#include <gtest/gtest.h>

#include <cstdint>

#include "run_inkforge.hpp"

namespace ink::e2e {
namespace {

uint32_t BigEndian(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
         (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

TEST(ScreenshotTest, HeadlessRunWritesAPortraitPngOfTheMainScene) {
  const test::TempFolder dir;
  const std::string png = dir / "out.png";
  const RunResult r =
      RunInkforge("--headless --frames 30 --data-dir " + (dir / "data") + " --screenshot " + png);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string bytes = ReadFile(png);
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian(bytes, 16), 540u);
  EXPECT_EQ(BigEndian(bytes, 20), 960u);
}

TEST(ScreenshotTest, UnwritablePathIsOneLineAndAFailure) {
  const test::TempFolder dir;
  const RunResult r = RunInkforge("--headless --frames 2 --data-dir " + (dir / "data") +
                                  " --screenshot /nonexistent-folder/shot.png");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(CountLines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("/nonexistent-folder/shot.png"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ink::e2e
