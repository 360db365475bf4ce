#pragma once
// What the save-file fuzzer checks for one input, shared with the test that replays the corpus:
// reading never crashes, and a record that reads back is written and read again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "src/game/save_file.hpp"

namespace ink::fuzz {

using namespace ink::game;

// Returns true when the text was a usable record. Aborts when a round trip changes it.
inline bool CheckSaveText(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SaveTextResult first = ParseSaveText(text);
  if (!first.data) {
    if (first.error.empty()) std::abort();  // an unusable text always says why
    return false;
  }
  const std::string written = SaveText(*first.data);
  const SaveTextResult second = ParseSaveText(written);
  if (!second.data || !(*second.data == *first.data)) {
    std::fprintf(stderr, "save text changed on a round trip:\n%s\n", written.c_str());
    std::abort();
  }
  return true;
}

}  // namespace ink::fuzz
