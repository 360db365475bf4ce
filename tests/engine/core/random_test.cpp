/*
 * Checks the bounds of Random over 2000 draws, and that two generators with the same seed give the
 * same sequence.
 */
#include <gtest/gtest.h>

#include "engine/core/random.hpp"

namespace ink {
namespace {

TEST(RandomTest, RangesAndSeeds) {
  Random r(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int n = r.Range(0, 3);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 3);  // upper end excluded
    sawLow |= n == 0;
    sawHigh |= n == 2;
    const float f = r.Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty integer range gives back its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

}  // namespace
}  // namespace ink
