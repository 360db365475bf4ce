#pragma once
// Replays a fuzzer's seed corpus through the fuzzer's own check, so every test run covers the
// seeds (and any crash input added to the corpus later).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/temp_folder.hpp"

namespace ink::test {

// Runs `check` (true: usable, false: rejected) on every file of fuzz/corpus/<corpus>; the seeds
// must hold both kinds, so both paths of the reader are exercised.
template <class Check>
void ReplayCorpusBothWays(const std::string& corpus, Check check) {
  const auto folder = std::filesystem::path(INKFORGE_SOURCE_DIR) / "fuzz/corpus" / corpus;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int usable = 0, rejected = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = ReadText(entry.path());
    if (check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
      ++usable;
    else
      ++rejected;
  }
  EXPECT_GT(usable, 0);
  EXPECT_GT(rejected, 0);
}

}  // namespace ink::test
