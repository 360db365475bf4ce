// The two deaths, taking turns over the whole run: knocked down backwards, then limp, then
// knocked down again, whichever enemy dies, also across reloads of the game scene.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "enemy_range.hpp"
#include "engine/animation/animator.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"

namespace ink::test {
namespace {

using Mode = FollowPlayer::Mode;

// Tells the two deaths apart by the enemy's own collider: a limp death switches it off, a
// knock-down leaves it on. The tests kill with PopBaloon, and the static alternateKillMode selects
// the death, 1 for a knock-down and -1 for a limp one, changing with each death. It outlives
// scenes and fixtures, so every test sets it before its first kill.
bool WentLimp(FollowPlayer& enemy) {
  return !enemy.GetComponent<Collider>()->Enabled();
}

TEST(EnemyDeath, KnockDownsAndLimpDeathsTakeTurnsAcrossSceneReloads) {
  FollowPlayer::alternateKillMode = 1;  // as the run starts
  GameRun run;
  std::vector<bool> limp;
  for (int load = 0; load < 2; ++load) {
    run.engine.LoadSceneNow("Main");
    std::vector<FollowPlayer*> enemies =
        run.engine.ActiveScene().FindObjectsOfType<FollowPlayer>(true);
    ASSERT_GE(enemies.size(), 3u);
    // Deaths in different waves and of different enemies count alike, however many hits each
    // takes; only deaths take turns.
    for (FollowPlayer* enemy : {enemies.front(), enemies.back(), enemies[1]}) {
      // Each hit carries a new number, and the loop ends with the hit that kills. The limit of ten
      // keeps an enemy that never dies from hanging the test; the assertion below then reports it.
      for (int hit = 1; hit <= 10 && !enemy->hit(); ++hit) enemy->PopBaloon(hit);
      ASSERT_TRUE(enemy->hit());
      limp.push_back(WentLimp(*enemy));
    }
  }
  // Three deaths per load is an odd number, so the second load must begin with a limp one. With an
  // even number, a turn that was reset by the reload would go unnoticed.
  EXPECT_EQ(limp, (std::vector<bool>{false, true, false, true, false, true}));
}

TEST(EnemyDeath, AKnockDownThrowsTheEnemyBackwardsWithItsRotationFrozen) {
  FollowPlayer::alternateKillMode = 1;
  EnemyRange range;
  FollowPlayer* enemy = range.AddEnemy(range.AddRow(0.0f), 0.0f);
  range.wave->Init(Color::Red());
  range.wave->ActivateAllEnemies();
  range.Seconds(1.0f);
  // Direction and place are taken before the kill, because the throw moves the enemy away from
  // both.
  const glm::vec3 forward = enemy->GetGameObject().Forward();
  const glm::vec3 at = enemy->GetGameObject().Position();

  enemy->PopBaloon(1);
  EXPECT_EQ(enemy->mode(), Mode::IDLE);
  EXPECT_FALSE(enemy->animator->GetBool("Walk"));
  EXPECT_FALSE(enemy->agent->Enabled());
  RigidBody& body = *enemy->rb;
  EXPECT_FALSE(body.isKinematic);
  EXPECT_TRUE(body.useGravity);
  EXPECT_EQ(body.constraints, kFreezeRotation);
  // The throw is 5 up and 10 backwards. This enemy walks towards -z, so the velocity comes out
  // near (0, 5, 10). It is read before any frame runs, so gravity has not changed it yet.
  const glm::vec3 expected = glm::vec3(0, 5, 0) - 10.0f * glm::normalize(forward);
  EXPECT_LT(glm::distance(body.Velocity(), expected), 1e-3f);
  EXPECT_TRUE(enemy->GetComponent<Collider>()->Enabled()) << "still found by searches";

  range.Seconds(0.2f);
  // The body's rotation is frozen, so the fall is shown by tilting the model below it.
  EXPECT_NEAR(enemy->GetGameObject().GetChild(0)->LocalEulerAngles().x, 80.0f, 0.5f);
  EXPECT_GT(glm::dot(enemy->GetGameObject().Position() - at, -forward), 0.5f);
}

TEST(EnemyDeath, ALimpDeathHandsTheLimbsToPhysicsAndTheBlastFindsNoEnemyOnThem) {
  FollowPlayer::alternateKillMode = -1;  // the next death goes limp
  EnemyRange range;
  FollowPlayer* enemy = range.AddEnemy(range.AddRow(0.0f), 0.0f);
  range.wave->Init(Color::Red());
  // Without this check an empty list would let the loop pass without testing a single limb.
  ASSERT_FALSE(enemy->rbs.empty());
  for (const Ref<RigidBody>& limb : enemy->rbs) {
    // The list can hold empty entries, as the enemy without limbs below shows, so each one is
    // tested before use.
    if (!limb) continue;
    EXPECT_TRUE(limb->isKinematic);
    EXPECT_FALSE(limb->GetComponent<Collider>()->Enabled());
  }
  range.wave->ActivateAllEnemies();
  range.Seconds(0.5f);
  // The colour is read before the death, to compare with the skin once the fade is over.
  const Color dead = enemy->deathColor;

  enemy->PopBaloon(1);
  EXPECT_EQ(enemy->mode(), Mode::WALK) << "a limp death keeps the mode";
  EXPECT_FALSE(enemy->agent->Enabled()) << "the body leaves the crowd";
  EXPECT_FALSE(enemy->animator->HasController());
  EXPECT_TRUE(WentLimp(*enemy));
  EXPECT_EQ(enemy->rbs[0]->maxAngularVelocity, 15.0f);
  int limbs = 0;
  for (const Ref<RigidBody>& limb : enemy->rbs) {
    if (!limb) continue;
    ++limbs;
    EXPECT_FALSE(limb->isKinematic);
    EXPECT_TRUE(limb->GetComponent<Collider>()->Enabled());
    EXPECT_EQ(limb->GetComponent<FollowPlayer>(), nullptr) << "a blast skips the limbs";
  }
  // The count proves that the loop above really met a full set of limbs and not just empty
  // entries.
  EXPECT_GE(limbs, 10);
  range.run.engine.Frame();
  EXPECT_GT(glm::length(enemy->rbs[0]->Velocity()), 1.0f) << "thrown away";

  // The skin darkens to the death colour over 3 s.
  range.Seconds(1.5f);
  const Color halfway = enemy->skin->material()->MainColor();
  EXPECT_NE(halfway, dead);
  // This brings the time since death to about 3.1 s, past the 3 s fade but before the enemy is
  // removed at 4 s.
  range.Seconds(1.6f);
  EXPECT_EQ(enemy->skin->material()->MainColor(), dead);
}

TEST(EnemyDeath, AnEnemyWithoutLimbsStillDiesLimpAndIsCounted) {
  FollowPlayer::alternateKillMode = -1;
  EnemyRange range;
  FollowPlayer* bare = range.AddBareEnemy(&range.AddRow(0.0f)->GetGameObject());
  range.wave->Init(Color::Red());
  ASSERT_EQ(bare->rbs.size(), 1u);  // its own collider, which gives no limb
  EXPECT_FALSE(bare->rbs[0]);
  // There is no agent, animator or limb to switch over here. The death must pass over what is
  // missing and still report the kill to the wave.
  bare->PopBaloon(1);
  EXPECT_TRUE(bare->hit());
  EXPECT_TRUE(WentLimp(*bare));
  EXPECT_EQ(range.wave->enemiesKilled(), 1);
}

}  // namespace
}  // namespace ink::test
