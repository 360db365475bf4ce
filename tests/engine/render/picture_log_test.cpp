// The picture log: numbered PNG files written by its own threads, a contact sheet at the end,
// and one clear failure when a file cannot be written.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <memory>

#include "engine/render/picture_log.hpp"
#include "support/temp_folder.hpp"

namespace ink {
namespace {

// A picture whose pixels say which one it is: red = its number, green = its row.
Image NumberedPicture(int number, int width = 30, int height = 20) {
  // Four bytes per pixel, all 255 at first, so blue and alpha stay full when red and green are
  // overwritten.
  Image image{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 255)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* px = &image.rgba[(size_t(y) * width + x) * 4];
      px[0] = static_cast<uint8_t>(number);
      // Twenty rows reach 190; beyond 26 rows the value would pass 255 and wrap round.
      px[1] = static_cast<uint8_t>(y * 10);
    }
  return image;
}

// Decodes to four channels whatever the file holds, to match the layout of the pictures. If the
// file can't be read, the pixels stay empty and a comparison with a real picture fails.
Image ReadPng(const std::string& path) {
  Image image;
  int channels = 0;
  // The decoder's buffer has to go back through stbi_image_free; the pointer does so even if the
  // copy below throws.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load(path.c_str(), &image.width, &image.height, &channels, 4), stbi_image_free);
  if (pixels)
    image.rgba.assign(pixels.get(), pixels.get() + size_t(image.width) * image.height * 4);
  return image;
}

TEST(PictureLogTest, WritesEveryPictureInOrderAndASheetOfThemAll) {
  const test::TempFolder folder;
  PictureLog log(folder / "frames", folder / "sheet.png");
  std::string error;
  ASSERT_TRUE(log.Open(error)) << error;
  constexpr int kPictures = 15;  // more than the writers queue at once
  for (int i = 0; i < kPictures; ++i) {
    // A blank may carry the storage of an earlier picture, so its size and all its pixels are set
    // anew. Assigning into it lets that storage be reused.
    Image picture = log.Blank();
    const Image wanted = NumberedPicture(i);
    picture.width = wanted.width;
    picture.height = wanted.height;
    picture.rgba.assign(wanted.rgba.begin(), wanted.rgba.end());
    log.Add(std::move(picture), i * 0.5);
  }
  // The files are written on other threads, so nothing on disk is examined until Finish has
  // returned.
  ASSERT_TRUE(log.Finish(error)) << error;
  EXPECT_EQ(log.Count(), kPictures);
  for (int i = 0; i < kPictures; ++i) {
    const std::string file = folder / fmt::format("frames/{:04}.png", i);
    const Image written = ReadPng(file);
    // The red channel holds the number, so two pictures swapped between files would show up here.
    ASSERT_EQ(written.rgba, NumberedPicture(i).rgba) << file;
  }
  // Numbers start at 0, so fifteen pictures end at 0014 and a file 0015 would be one too many.
  EXPECT_FALSE(std::filesystem::exists(folder / fmt::format("frames/{:04}.png", kPictures)));
  const Image sheet = ReadPng(folder / "sheet.png");
  // Fifteen pictures at twelve to a row make rows of 12 and 3. The sheet must exceed 360 by 40
  // pixels, the size of the bare pictures.
  EXPECT_GT(sheet.width, 12 * 30) << "a row of twelve cells";
  EXPECT_GT(sheet.height, 2 * 20) << "two rows";
  // Written pictures leave their storage for the next ones.
  EXPECT_GE(log.Blank().rgba.capacity(), NumberedPicture(0).rgba.size());
}

TEST(PictureLogTest, AFolderThatCannotBeMadeIsNamed) {
  const test::TempFolder folder;
  // A plain file stands where a parent folder is needed, so making the folder fails whatever the
  // user's permissions.
  test::WriteText(folder.Path() / "file", "not a folder");
  PictureLog log(folder / "file/frames", "");
  std::string error;
  EXPECT_FALSE(log.Open(error));
  EXPECT_NE(error.find(folder / "file/frames"), std::string::npos) << error;
}

TEST(PictureLogTest, FilesThatCannotBeWrittenAreNamedAtTheEnd) {
  struct Case {
    const char* what;
    bool removeFolder;
    std::string sheet;
    std::string named;
  };
  const test::TempFolder folder;
  // The first case loses its picture folder and asks for no sheet; the second keeps the folder but
  // aims the sheet at a folder that does not exist. Each thus has a single cause of failure.
  for (const Case& c : {Case{"picture", true, "", "frames/0000.png"},
                        Case{"contact sheet", false, "no/such/folder/sheet.png", "sheet.png"}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder / "frames");
    PictureLog log(folder / "frames", c.sheet.empty() ? "" : folder / c.sheet);
    std::string error;
    ASSERT_TRUE(log.Open(error)) << error;
    // This has to follow Open, which makes the folder: removed any earlier, it would simply be
    // made again.
    if (c.removeFolder) std::filesystem::remove_all(folder / "frames");
    log.Add(NumberedPicture(1), 0.0);
    // Add reports nothing itself, so a failed write first comes to light here.
    EXPECT_FALSE(log.Finish(error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace ink
