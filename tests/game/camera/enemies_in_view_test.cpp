// The play camera over the game's own layouts: when the character stands at a wave's front, every
// enemy of that wave stands on screen, below the counters at the top, so that a player sees
// each one coming before it can reach the character.

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "game/support/game_fixture.hpp"
#include "src/camera/racer_camera.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/player_control.hpp"

namespace ink::test {
namespace {

// Screen pixels from the top that the level, point and coin counters cover.
constexpr float kCountersBottom = 110.0f;
// An enemy is seen by its middle, half its height above its feet.
constexpr float kEnemyMiddle = 1.8f;

TEST(EnemiesInView, EveryEnemyOfAWaveIsOnScreenWhenTheCharacterReachesIt) {
  for (int layout : {0, 1}) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    GameRun run;
    run.content->AddFieldOverride("GameManager", "test", true);
    run.content->AddFieldOverride("GameManager", "testLevelId", layout);
    run.engine.LoadSceneNow("Main");
    GameManager* manager = GameManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    RacerCamera* rig = GameManager::RacerCamera();
    game::PlayerControl* player = GameManager::PlayerControl();
    Camera* camera = Camera::Main(run.engine);
    ASSERT_TRUE(rig && player && camera);
    rig->SwitchCamera(RacerCamera::CameraType::MOVE, false, 0.0f, nullptr);
    const auto width = static_cast<float>(run.engine.ScreenWidth());
    const auto height = static_cast<float>(run.engine.ScreenHeight());
    ASSERT_FALSE(manager->waves.empty());
    for (const Ref<Wave>& wave : manager->waves) {
      ASSERT_TRUE(wave);
      const glm::vec3 front = wave->GetGameObject().Position();
      // The character walks up the middle of the road and stops at the front.
      player->GetGameObject().SetPosition({0.0f, 0.0f, front.z});
      rig->GetGameObject().SetPosition(player->GetGameObject().Position());
      const float characterY = camera->WorldToScreenPoint(player->GetGameObject().Position()).y;
      const auto enemies = wave->GetGameObject().GetComponentsInChildren<FollowPlayer>(true);
      ASSERT_FALSE(enemies.empty());
      for (const FollowPlayer* enemy : enemies) {
        const GameObject& body = enemy->GetGameObject();
        const glm::vec3 seen =
            camera->WorldToScreenPoint(body.Position() + glm::vec3(0, kEnemyMiddle, 0));
        SCOPED_TRACE(wave->GetGameObject().Name() + "/" + body.Parent()->Name() + "/" +
                     body.Name());
        EXPECT_GT(seen.z, 0.0f) << "in front of the camera";
        EXPECT_GT(seen.x, 0.0f);
        EXPECT_LT(seen.x, width);
        EXPECT_GT(seen.y, kCountersBottom) << "behind the counters";
        EXPECT_LT(seen.y, characterY) << "ahead of the character";
        EXPECT_LT(seen.y, height);
      }
    }
  }
}

}  // namespace
}  // namespace ink::test
