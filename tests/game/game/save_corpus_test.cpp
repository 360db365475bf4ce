// Replays the save-file fuzzer's seed corpus through the fuzzer's own check, so every test run
// covers the seeds (and any crash input added to the corpus later).

#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/save_file_entry.hpp"
#include "game/support/game_fixture.hpp"

namespace ink::game {
namespace {

TEST(SaveFileCorpus, EverySeedReadsOrIsRejectedWithoutHarm) {
  const auto folder = std::filesystem::path(INKFORGE_SOURCE_DIR) / "fuzz/corpus/save_file";
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  int usable = 0, rejected = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string text = test::ReadText(entry.path());
    if (fuzz::CheckSaveText(reinterpret_cast<const uint8_t*>(text.data()), text.size()))
      ++usable;
    else
      ++rejected;
  }
  // The seeds hold both kinds, so both paths of the reader are exercised.
  EXPECT_GT(usable, 0);
  EXPECT_GT(rejected, 0);
}

}  // namespace
}  // namespace ink::game
