// Replays the content fuzzer's seed corpus through the fuzzer's own check, so every test run
// covers the seeds (and any crash input added to the corpus later).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fuzz/content_entry.hpp"
#include "game/support/game_fixture.hpp"

namespace ink {
namespace {

TEST(ContentCorpus, EverySeedReadsOrIsRejectedWithoutHarm) {
  const auto folder = std::filesystem::path(INKFORGE_SOURCE_DIR) / "fuzz/corpus/content";
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  int copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::string text = test::ReadText(entry.path());
    const int accepted = fuzz::CheckContentText(reinterpret_cast<const uint8_t*>(text.data()),
                                                text.size(), test::RealContent().string());
    // A seed copied from the game's content ("Levels_Level0.json" is Levels/Level0.json) is
    // valid as what it is.
    std::string file = name;
    std::replace(file.begin(), file.end(), '_', '/');
    if (std::filesystem::exists(test::RealContent() / file)) {
      ++copies;
      EXPECT_GT(accepted, 0);
    }
  }
  EXPECT_GT(copies, 0);
}

}  // namespace
}  // namespace ink
