#include "src/bot/game_view.hpp"

#include <glm/geometric.hpp>

#include "engine/canvas/button.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/core/engine.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/wave.hpp"
#include "src/player/player_control.hpp"
#include "src/ui/base_screen.hpp"
#include "src/ui/ui_manager.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace ink::game {

namespace {

// A weapon in hand is a child of the hand's weapon holder.
bool HoldsWeapon(const PlayerControl& player) {
  const GameObject* holder = player.weaponHolder.Get();
  return holder && !holder->Children().empty();
}

}  // namespace

GameView LookAtGame(Engine& engine, float nearDistance) {
  GameView view;
  view.manager = GameManager::Instance.Get();
  if (!view.manager) return view;
  view.status = GameManager::status();
  const ink::game::PlayerData& record = GameManager::PlayerData();
  view.layout = view.manager->test ? view.manager->testLevelId : record.Level() % 2;
  view.coins = record.Coins();
  for (const Ref<Wave>& wave : view.manager->waves)
    if (wave && wave->activated && wave->enemiesKilled() < wave->totalEnemies())
      view.waveActive = true;
  const PlayerControl* player = GameManager::PlayerControl();
  if (!player) return view;
  view.kills = player->totalEnemiesKilled;
  view.points = player->totalPoints;
  view.holdsWeapon = HoldsWeapon(*player);
  view.alive = player->state != PlayerControl::State::DEATH;
  const glm::vec3 at = player->GetGameObject().Position();
  for (const FollowPlayer* enemy : engine.FindObjectsOfType<FollowPlayer>())
    if (glm::distance(enemy->GetGameObject().Position(), at) <= nearDistance) view.enemyNear = true;
  return view;
}

std::optional<StrokeSizing> FindDrawingBand(Engine& engine) {
  const PlayerControl* player = GameManager::PlayerControl();
  WeaponBuilder* builder = player ? player->weaponBuilder.Get() : nullptr;
  if (!builder) return std::nullopt;
  constexpr float kStep = 12.0f;
  const float width = static_cast<float>(engine.ScreenWidth());
  const float height = static_cast<float>(engine.ScreenHeight());
  ScreenBox hits{{width, height}, {0.0f, 0.0f}};
  bool any = false;
  for (float y = kStep * 0.5f; y < height; y += kStep)
    for (float x = kStep * 0.5f; x < width; x += kStep)
      if (builder->HitOnDrawPanel({x, y})) {
        hits.min = glm::min(hits.min, glm::vec2(x, y));
        hits.max = glm::max(hits.max, glm::vec2(x, y));
        any = true;
      }
  if (!any) return std::nullopt;
  StrokeSizing sizing;
  // Kept off the edges, where a shaky finger would leave the surface.
  const glm::vec2 inset = hits.Size() * 0.06f;
  sizing.band = {hits.min + inset, hits.max - inset};
  const glm::vec2 centre = sizing.band.Center();
  const float probe = std::min(100.0f, sizing.band.Size().x * 0.5f);
  const glm::vec3 a = builder->WorldPosition(centre);
  const glm::vec3 b = builder->WorldPosition(centre + glm::vec2(probe, 0.0f));
  const float units = glm::distance(a, b);
  if (units <= 0.0f) return std::nullopt;
  sizing.pixelsPerUnit = probe / units;
  sizing.inkUnits = builder->inkVolume;
  return sizing;
}

std::optional<glm::vec2> FindScreenButton(UIManager::Screen screen) {
  const UIManager* ui = GameManager::UI();
  const BaseScreen* panel = ui ? ui->FindByScreen(screen) : nullptr;
  if (!panel || !panel->GetGameObject().ActiveInHierarchy()) return std::nullopt;
  const Button* button = panel->GetGameObject().GetComponentInChildren<Button>();
  if (!button || !button->IsInteractable()) return std::nullopt;
  const auto* rect = button->GetComponent<RectTransform>();
  if (!rect) return std::nullopt;
  return rect->ScreenRect().Center();
}

}  // namespace ink::game
