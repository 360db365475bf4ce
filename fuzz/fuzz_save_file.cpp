// libFuzzer target for the save-file reader.
#include "fuzz/save_file_entry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ink::fuzz::CheckSaveText(data, size);
  return 0;
}
