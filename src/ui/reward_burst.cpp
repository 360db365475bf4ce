// The reward coin burst: a "+n" label rises over the character, flies to the coin counter, and
// its arrival pays the coins into the progress record and runs the counter up.

#include <algorithm>
#include <cmath>

#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_system.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/player_control.hpp"
#include "src/pools/default_object_pool.hpp"
#include "src/ui/plus_one.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {

namespace {

constexpr float kFlightSeconds = 1.5f;
constexpr float kCountSeconds = 0.5f;

// The label shows whole coins: the fraction is dropped, and a sum beyond an int is held at its end.
int WholeCoins(float coins) {
  const double whole = std::trunc(static_cast<double>(coins));
  if (!std::isfinite(whole)) return 0;
  return static_cast<int>(std::clamp(whole, -2147483648.0, 2147483647.0));
}

// Pays `runningTotal` into the record, saves it and runs the counter from the old to the new sum.
void PayIn(UIManager& ui, float runningTotal) {
  float& coins = GameManager::PlayerData().Coins();
  coins = coins + runningTotal;
  GameManager::Save();
  ui.RunningNumber(coins - runningTotal, coins, kCountSeconds, ui.coinsTxt.Get(), "0000", "{0}",
                   true);
}

}  // namespace

Routine UIManager::PlayPlusOneAnimation(GameObject* player, float rewardCoins, float coinsBefore) {
  float runningTotal = coinsBefore;
  const float increment = rewardCoins;
  Ref<GameObject> body(player);

  // The label starts over the character; without a camera or a character, mid-screen.
  glm::vec2 screenPoint{0.0f};
  Camera* main = Camera::Main(GetEngine());
  if (main && body) {
    const glm::vec3 projected = main->WorldToScreenPoint(body->Position());
    screenPoint = {projected.x, projected.y};
  } else if (main) {
    screenPoint = {static_cast<float>(main->PixelWidth()) * 0.5f,
                   static_cast<float>(main->PixelHeight()) * 0.5f};
  }
  glm::vec2 targetPoint = screenPoint;
  if (cashTarget) {
    const glm::vec3 at = cashTarget->GetGameObject().Position();
    targetPoint = {at.x, at.y};
  }

  co_await WaitSeconds(0.0);

  GameObject* label = plusOnePool ? plusOnePool->Take() : nullptr;
  if (!label) {
    // No label to fly: the coins are still earned, so they are paid in at once.
    GetEngine().GetLog().Warning(
        "PlayPlusOneAnimation: plusOnePool has no label ready; the {} "
        "coins are added without the animation",
        increment);
    PayIn(*this, runningTotal + increment);
    co_return;
  }
  label->SetPosition({screenPoint.x, screenPoint.y, 0.0f});
  if (auto* plusOne = label->GetComponent<PlusOne>()) plusOne->ShowValue(WholeCoins(rewardCoins));
  label->SetActive(true);

  Ref<UIManager> self(this);
  Ref<GameObject> flying(label);
  NewSequence(GetEngine())
      .Append(DOMove(*label, {targetPoint.x, targetPoint.y, 0.0f}, kFlightSeconds))
      .OnComplete([self, flying, runningTotal, increment] {
        if (!self) return;
        if (self->plusOnePool && flying) self->plusOnePool->Return(flying.Get());
        PayIn(*self, runningTotal + increment);
      });
}

void UIManager::PlayReward(float rewardCoins) {
  PlayerControl* player = GameManager::PlayerControl();
  StartRoutine(
      PlayPlusOneAnimation(player ? &player->GetGameObject() : nullptr, rewardCoins, 0.0f));
}

}  // namespace ink::game
