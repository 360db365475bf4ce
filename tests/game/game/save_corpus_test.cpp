// The save-file fuzzer's seeds: each reads or is rejected without harm.

#include "fuzz/save_file_entry.hpp"
#include "support/fuzz_corpus.hpp"

namespace ink::game {
namespace {

TEST(SaveFileCorpus, EverySeedReadsOrIsRejectedWithoutHarm) {
  test::ReplayCorpusBothWays("save_file", fuzz::CheckSaveText);
}

}  // namespace
}  // namespace ink::game
