// libFuzzer target for the glTF model loader (.glb bytes or .gltf text with embedded buffers).
#include "fuzz/model_entry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ink::fuzz::CheckModelBytes(data, size);
  return 0;
}
