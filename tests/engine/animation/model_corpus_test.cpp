// The model fuzzer's seeds: each loads or is rejected without harm.

#include "fuzz/model_entry.hpp"
#include "support/fuzz_corpus.hpp"

namespace ink {
namespace {

TEST(ModelFileCorpus, EverySeedLoadsOrIsRejectedWithoutHarm) {
  test::ReplayCorpusBothWays("model", fuzz::CheckModelBytes);
}

}  // namespace
}  // namespace ink
