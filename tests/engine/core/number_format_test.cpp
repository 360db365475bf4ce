/*
 * Checks FormatNumber against a table in which runs of zeros set a minimum digit count and {0}
 * stands for the number inside other text.
 */
#include <gtest/gtest.h>

#include "engine/core/number_format.hpp"

namespace ink {
namespace {

TEST(NumberFormatTest, Patterns) {
  struct Case {
    double value;
    const char* pattern;
    const char* expected;
  };
  // Halves round away from zero and the sign is not counted as a digit: -2.5 with "00" gives
  // "-03".
  const Case cases[] = {
      {0, "00000", "00000"},
      {12, "00000", "00012"},
      {123456, "00000", "123456"},
      {7.5, "0000", "0008"},
      {7.49, "0000", "0007"},
      {-2.5, "00", "-03"},
      {3, "00", "03"},
      {5, "{0}", "5"},
      {2.5, "{0}", "2.5"},
      {3, "LEVEL {0}", "LEVEL 3"},
      {10, "+{0}", "+10"},
      {42, "{0}m", "42m"},
      {4, "COMBO\n X{0}", "COMBO\n X4"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

}  // namespace
}  // namespace ink
