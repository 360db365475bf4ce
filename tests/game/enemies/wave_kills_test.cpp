// Deaths in a wave: the count, the completion raised before the last kill's event, and the combo
// count of kills by one throw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemy_range.hpp"

namespace ink::test {
namespace {

// The combo number is how many kills the same throw has just made before this one. A different
// throw resets it, and returning to an earlier throw does not resume its count: throws 1, 1, 2, 1
// give 0, 1, 0, 0.
TEST(WaveKills, CombosCountEarlierKillsOfTheSameThrowInTheWave) {
  const struct {
    std::vector<int> throws;  // the throw that kills each enemy in turn
    std::vector<int> combos;
  } cases[] = {
      {{1, 1, 1}, {0, 1, 2}},
      {{1, 2, 2}, {0, 0, 1}},
      {{1, 1, 2, 1}, {0, 1, 0, 0}},
      {{3, 3, 4, 4, 4}, {0, 1, 0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.throws));
    EnemyRange range;
    Row* row = range.AddRow(0.0f);
    std::vector<FollowPlayer*> enemies;
    for (size_t i = 0; i < c.throws.size(); ++i)
      enemies.push_back(range.AddBareEnemy(&row->GetGameObject()));
    range.wave->Init(Color::Red());
    std::vector<int> combos;
    range.wave->onEnemyKilledEvent.AddListener(
        [&](int combo, FollowPlayer*) { combos.push_back(combo); });
    // The enemies are popped without the wave having been shown or activated, so the counting does
    // not depend on either.
    for (size_t i = 0; i < enemies.size(); ++i) enemies[i]->PopBaloon(c.throws[i]);
    EXPECT_EQ(combos, c.combos);
    EXPECT_EQ(range.wave->lastHitId(), c.throws.back());
  }
}

// Both listeners write into one list, which makes the order between the two events visible. Code
// that handles the last kill can therefore rely on the wave already being complete.
TEST(WaveKills, TheLastDeathCompletesTheWaveBeforeItsKillIsReported) {
  EnemyRange range;
  Row* row = range.AddRow(0.0f);
  FollowPlayer* first = range.AddBareEnemy(&row->GetGameObject());
  FollowPlayer* second = range.AddBareEnemy(&row->GetGameObject());
  range.wave->Init(Color::Red());
  std::vector<std::string> told;
  range.wave->onWaveCompleteEvent.AddListener([&] { told.push_back("complete"); });
  range.wave->onEnemyKilledEvent.AddListener([&](int combo, FollowPlayer* enemy) {
    told.push_back(std::string(enemy == first ? "first" : "second") + " " + std::to_string(combo));
  });
  first->PopBaloon(1);
  EXPECT_EQ(told, std::vector<std::string>{"first 0"});
  second->PopBaloon(1);
  // The second kill reports combo 1 because both enemies were popped by throw 1.
  EXPECT_EQ(told, (std::vector<std::string>{"first 0", "complete", "second 1"}));
  EXPECT_EQ(range.wave->enemiesKilled(), 2);
}

}  // namespace
}  // namespace ink::test
