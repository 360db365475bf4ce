// libFuzzer target for the content reader: scenes, layouts and other templates, materials,
// meshes and the catalogue, read against the game's own content folder.
#include "fuzz/content_entry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ink::fuzz::CheckContentText(data, size, INKFORGE_CONTENT_DIR);
  return 0;
}
