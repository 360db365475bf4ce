/*
 * Checks ThinStroke by comparing whole results: a long straight stroke first, then a table of
 * small strokes for the edge cases. Points are only removed, never moved, so expected strokes are
 * written as picks from the input and the table can compare exactly.
 */
#include "src/weapon/stroke_thinning.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ink::game {
namespace {

std::vector<glm::vec3> AlongX(int count, float spacing) {
  std::vector<glm::vec3> out;
  for (int i = 0; i < count; ++i) out.push_back({spacing * static_cast<float>(i), 0.0f, 0.0f});
  return out;
}

TEST(StrokeThinningTest, StraightStrokeLosesEverySecondPointNearItsStart) {
  const std::vector<glm::vec3> thinned = ThinStroke(AlongX(61, 0.1f));
  std::vector<int> expectedTenths;
  // Odd tenths from 1 to 39 are dropped, 20 of the 61 points. That leaves 21 even ones up to 4.0
  // and all 20 from 4.1 on, 41 in total.
  for (int t = 0; t <= 40; t += 2) expectedTenths.push_back(t);
  for (int t = 41; t <= 60; ++t) expectedTenths.push_back(t);
  ASSERT_EQ(thinned.size(), 41u);
  for (size_t i = 0; i < thinned.size(); ++i)
    EXPECT_NEAR(thinned[i].x, 0.1f * expectedTenths[i], 1e-4f) << "point " << i;
}

TEST(StrokeThinningTest, KeepsOrDropsByDistance) {
  struct Case {
    std::string what;
    std::vector<glm::vec3> stroke;
    std::vector<glm::vec3> expected;
  };
  // Four points are the shortest stroke here that loses one; three stay whole even when 0.1 apart.
  const std::vector<glm::vec3> close{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 2, 0}};
  // Coming back: after (4, 0) is dropped, the cursor moves on because that point was near,
  // though the point that took its place is not.
  const std::vector<glm::vec3> back{{1, 0, 0}, {4, 0, 0}, {8, 1, 0},
                                    {6, 0, 0}, {8, 1, 0}, {3, 0, 0}};
  const std::vector<Case> cases{
      {"points 5 apart are all kept", AlongX(8, 5.0f), AlongX(8, 5.0f)},
      {"four close points lose the second", close, {close[0], close[2], close[3]}},
      {"the step after a removal uses the distance measured before it",
       back,
       {back[0], back[2], back[3], back[4], back[5]}},
      {"three points are left alone", AlongX(3, 0.1f), AlongX(3, 0.1f)},
      {"a single point is left alone", AlongX(1, 1.0f), AlongX(1, 1.0f)},
      {"no points stay no points", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ThinStroke(c.stroke), c.expected) << c.what;
}

}  // namespace
}  // namespace ink::game
