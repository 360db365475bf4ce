// An activated enemy: its own pace of destination refreshes, the leap at the player when
// strictly within reach, and the ballistic arc of the leap.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "enemy_range.hpp"
#include "engine/animation/animator.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"

namespace ink::test {
namespace {

using Mode = FollowPlayer::Mode;

// Each case sets how long the enemy waits for its first refresh and how many frames must pass
// without a path. The pair 0.51 and 30 fits a frame of 1/60 s: thirty frames make 0.5 s, still
// short, and the thirty-first makes about 0.517 s.
TEST(EnemyWalk, TheDestinationComesWithTheFirstRefreshNotWithActivation) {
  const struct {
    float timerToCheck;
    int framesWithoutPath;
  } cases[] = {{0.0f, 0}, {0.51f, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timerToCheck);
    EnemyRange range;
    FollowPlayer* enemy = range.AddEnemy(range.AddRow(0.0f), 0.0f);
    range.wave->Init(Color::Red());
    enemy->TimerToCheck = c.timerToCheck;
    const glm::vec3 standing = enemy->GetGameObject().Position();
    range.wave->ActivateAllEnemies();
    EXPECT_TRUE(enemy->animator->GetBool("Walk")) << "walks on the spot at once";
    for (int frame = 0; frame < c.framesWithoutPath; ++frame) {
      range.run.engine.Frame();
      ASSERT_FALSE(enemy->agent->HasPath()) << "frame " << frame;
    }
    range.run.engine.Frame();
    EXPECT_TRUE(enemy->agent->HasPath());
    // The frame that brings the path must not throw the enemy to a new place; after it, less than
    // 0.1 units of travel is allowed.
    EXPECT_LT(glm::distance(enemy->GetGameObject().Position(), standing), 0.1f);
    range.Seconds(2.0f);
    EXPECT_LT(enemy->GetGameObject().Position().z, standing.z - 1.0f) << "toward the player";
  }
}

TEST(EnemyWalk, LeapsOnlyWhenStrictlyCloserThanItsReach) {
  EnemyRange range;
  FollowPlayer* enemy = range.AddEnemy(range.AddRow(0.0f), 0.0f);
  range.wave->Init(Color::Red());
  enemy->TimerToCheck = 1e6f;  // never given a destination: it stays where it stands
  range.wave->ActivateAllEnemies();
  range.run.engine.Frame();
  GameObject& player = range.player->GetGameObject();
  player.SetPosition(enemy->GetGameObject().Position() + glm::vec3(0.0f, 0.0f, -2.0f));
  // The reach is set to exactly the distance just measured, so "closer than" is false while "at
  // most" would be true. A change to a non-strict comparison makes the enemy leap here.
  enemy->RadiusToPlayer = glm::distance(enemy->GetGameObject().Position(), player.Position());
  range.run.engine.Frame();
  EXPECT_EQ(enemy->mode(), Mode::WALK);

  // The player stands on the negative z side, so adding 0.01 brings it nearer: from 2 units to
  // 1.99, just inside the reach.
  player.SetPosition(player.Position() + glm::vec3(0.0f, 0.0f, 0.01f));
  range.run.engine.Frame();
  EXPECT_EQ(enemy->mode(), Mode::FLY);
  // The leap hands movement from the agent to the rigid body. The agent is off, and the body is no
  // longer kinematic, so the launch velocity and gravity can carry it.
  EXPECT_FALSE(enemy->agent->Enabled());
  EXPECT_FALSE(enemy->animator->GetBool("Walk"));
  EXPECT_FALSE(enemy->rb->isKinematic);
  EXPECT_GT(enemy->rb->Velocity().y, 1.0f);
  EXPECT_LT(enemy->rb->Velocity().z, 0.0f) << "toward the player";
}

// Where a body launched with v from p is after t seconds under gravity g.
glm::vec3 Ballistic(const glm::vec3& p, const glm::vec3& v, const glm::vec3& g, float t) {
  // The closed form for constant acceleration needs no stepping error in the test: with v.y = 10,
  // g.y = -10 and t = 1, the height gained is 10 - 5 = 5.
  return p + v * t + 0.5f * g * t * t;
}

TEST(EnemyWalk, TheLeapsArcPassesFiveUnitsAboveItsTarget) {
  EnemyRange range;
  FollowPlayer* enemy = range.AddBareEnemy(nullptr);
  GameObject* hoop = range.scene.CreateObject("Hoop");
  const glm::vec3 g = PhysicsWorld::Of(range.run.engine).settings.gravity;
  // The offsets cover a target straight ahead, one to the side, a far and lower one, and one
  // almost at the enemy's own spot, where the horizontal distance is close to zero.
  for (const glm::vec3 offset :
       {glm::vec3(0, 0, -2.5f), glm::vec3(3, 0, -1), glm::vec3(0, -1, -8), glm::vec3(0, 0, 0.1f)}) {
    SCOPED_TRACE(offset.x + 10 * offset.z);
    hoop->SetPosition(enemy->GetGameObject().Position() + offset);
    const glm::vec3 v = enemy->GetVelocity(*hoop);
    const glm::vec3 aim = hoop->Position() + glm::vec3(0, 5, 0);
    float nearest = 1e9f;
    // Four seconds of flight are sampled every millisecond. At 20 units per second the samples lie
    // 0.02 apart, so the closest is at most 0.01 from the true nearest point, within the tolerance
    // below.
    for (int i = 0; i <= 4000; ++i)
      nearest = std::min(nearest, glm::distance(Ballistic(enemy->GetGameObject().Position(), v, g,
                                                          static_cast<float>(i) * 0.001f),
                                                aim));
    EXPECT_LT(nearest, 0.02f);
  }
}

}  // namespace
}  // namespace ink::test
