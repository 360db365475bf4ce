// Hits on an enemy: the count down to death, the big enemy's push-back, and hits that come too
// late (during a push-back, or on the dead).

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "enemy_range.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"

namespace ink::test {
namespace {

using Mode = FollowPlayer::Mode;

TEST(EnemyHits, CountedHitsKillOnTheLastOneAndOnlyBigEnemiesSlideBack) {
  const struct {
    const char* templateName;
    int hitsToKill;
    bool slides;
  } cases[] = {{"Enemy", 1, false}, {"Enemy", 2, false}, {"BigEnemy", 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.templateName) + " with " + std::to_string(c.hitsToKill));
    EnemyRange range;
    Row* row = range.AddRow(0.0f);
    FollowPlayer* enemy = range.AddEnemy(row, 0.0f, c.templateName);
    enemy->noOfHitsToKill = c.hitsToKill;
    int kills = 0;
    range.wave->onEnemyKilledEvent.AddListener([&](int, FollowPlayer*) { ++kills; });
    int pushes = 0;  // raises of the event the push-back sound is bound to
    enemy->onPushBackEvent.AddListener([&pushes] { ++pushes; });
    range.wave->Init(Color::Red());
    range.wave->ActivateAllEnemies();
    range.Seconds(0.5f);
    Ref<FollowPlayer> alive(enemy);

    for (int hit = 1; hit < c.hitsToKill; ++hit) {
      const glm::vec3 before = enemy->GetGameObject().Position();
      enemy->PopBaloon(hit);
      EXPECT_FALSE(enemy->hit());
      if (!c.slides) {
        EXPECT_EQ(enemy->mode(), Mode::WALK);
        continue;
      }
      EXPECT_EQ(enemy->mode(), Mode::SLIDING);
      enemy->PopBaloon(100 + hit);  // during the slide: only the number is kept
      EXPECT_EQ(enemy->hitId(), 100 + hit);
      EXPECT_EQ(enemy->noOfHitsToKill, c.hitsToKill - hit);
      range.Seconds(0.8f);
      EXPECT_EQ(enemy->mode(), Mode::WALK);
      EXPECT_FALSE(enemy->agent->isStopped);
      // Pushed back 5 units, away from the player it was walking to.
      EXPECT_GT(enemy->GetGameObject().Position().z, before.z + 4.0f);
      EXPECT_NEAR(enemy->GetGameObject().GetChild(0)->LocalEulerAngles().x, 0.0f, 0.5f);
    }
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(pushes, c.slides ? c.hitsToKill - 1 : 0);
    enemy->PopBaloon(c.hitsToKill);
    EXPECT_TRUE(enemy->hit());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(range.wave->enemiesKilled(), 1);
    EXPECT_EQ(pushes, c.slides ? c.hitsToKill - 1 : 0) << "the killing hit pushes nothing";

    // The dead take the number of a later throw, and nothing else.
    enemy->PopBaloon(77);
    EXPECT_EQ(enemy->hitId(), 77);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(enemy->noOfHitsToKill, 0);
    range.Seconds(4.1f);
    EXPECT_FALSE(alive) << "removed 4 s after its death";
  }
}

TEST(EnemyHits, APushBackEndingAfterThePlayersDeathLeavesTheEnemyFreeToWalk) {
  EnemyRange range;
  FollowPlayer* big = range.AddEnemy(range.AddRow(0.0f), 0.0f, "BigEnemy");
  range.wave->Init(Color::Red());
  range.wave->ActivateAllEnemies();
  range.Seconds(0.5f);
  big->PopBaloon(1);
  ASSERT_EQ(big->mode(), Mode::SLIDING);
  big->Stop();  // the player has died meanwhile
  EXPECT_EQ(big->mode(), Mode::IDLE);
  EXPECT_TRUE(big->agent->isStopped);
  range.Seconds(0.8f);
  EXPECT_EQ(big->mode(), Mode::WALK);
  EXPECT_FALSE(big->agent->isStopped);
}

}  // namespace
}  // namespace ink::test
