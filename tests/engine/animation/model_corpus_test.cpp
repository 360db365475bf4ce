// Replays the model fuzzer's seed corpus through the fuzzer's own check, so every test run covers
// the seeds (and any crash input added to the corpus later).

#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/model_entry.hpp"
#include "support/temp_folder.hpp"

namespace ink {
namespace {

TEST(ModelFileCorpus, EverySeedLoadsOrIsRejectedWithoutHarm) {
  const auto folder = std::filesystem::path(INKFORGE_SOURCE_DIR) / "fuzz/corpus/model";
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  int usable = 0, rejected = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = test::ReadText(entry.path());
    if (fuzz::CheckModelBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
      ++usable;
    else
      ++rejected;
  }
  // The seeds hold both kinds, so both paths of the loader are exercised.
  EXPECT_GT(usable, 0);
  EXPECT_GT(rejected, 0);
}

}  // namespace
}  // namespace ink
