#include "src/bot/game_view.hpp"

#include <glm/geometric.hpp>

#include "engine/canvas/button.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/render/camera.hpp"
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

// An enemy still standing whose body shows on the main camera's picture.
bool EnemyOnScreen(Engine& engine, const Camera& camera, const GameObject& enemy) {
  if (!enemy.ActiveInHierarchy()) return false;
  const FollowPlayer* follower = enemy.GetComponent<FollowPlayer>();
  if (!follower || follower->hit()) return false;
  const glm::vec3 p = camera.WorldToScreenPoint(enemy.TransformPoint(glm::vec3(0.0f, 1.0f, 0.0f)));
  return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f &&
         p.x <= static_cast<float>(engine.ScreenWidth()) &&
         p.y <= static_cast<float>(engine.ScreenHeight());
}

}  // namespace

GameView LookAtGame(Engine& engine) {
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
  // Enemies are near once the screen shows them, as a player sees them coming from afar; a
  // weapon ready before they arrive is what wins.
  const Camera* camera = Camera::Main(engine);
  if (!camera) return view;
  for (const Ref<Wave>& wave : view.manager->waves) {
    if (!wave || !wave->waveVisible()) continue;
    for (const Ref<GameObject>& enemy : wave->enemies)
      if (enemy && EnemyOnScreen(engine, *camera, *enemy)) {
        view.enemyNear = true;
        return view;
      }
  }
  return view;
}

std::optional<StrokeSizing> FindDrawingBand(Engine& engine) {
  // Worked out from where the drawing camera sees the surface, not by casting rays: a query
  // brings the physics world up to date, and the bot must leave the game exactly as it is.
  const PlayerControl* player = GameManager::PlayerControl();
  const WeaponBuilder* builder = player ? player->weaponBuilder.Get() : nullptr;
  const Camera* camera = builder ? builder->camera.Get() : nullptr;
  const GameObject* surface = builder ? builder->drawPlane.Get() : nullptr;
  const BoxCollider* box = surface ? surface->GetComponent<BoxCollider>() : nullptr;
  if (!camera || !box) return std::nullopt;
  const glm::vec3 half = box->size * 0.5f;
  const float width = static_cast<float>(engine.ScreenWidth());
  const float height = static_cast<float>(engine.ScreenHeight());
  ScreenBox seen{{width, height}, {0.0f, 0.0f}};
  for (const float x : {-half.x, half.x})
    for (const float z : {-half.z, half.z}) {
      const glm::vec3 corner = surface->TransformPoint(box->center + glm::vec3(x, half.y, z));
      const glm::vec3 p = camera->WorldToScreenPoint(corner);
      seen.min = glm::min(seen.min, glm::vec2(p));
      seen.max = glm::max(seen.max, glm::vec2(p));
    }
  seen.min = glm::max(seen.min, glm::vec2(0.0f));
  seen.max = glm::min(seen.max, glm::vec2(width, height));
  if (seen.max.x <= seen.min.x || seen.max.y <= seen.min.y) return std::nullopt;
  StrokeSizing sizing;
  // Kept off the edges, where a shaky finger would leave the surface.
  const glm::vec2 inset = seen.Size() * 0.06f;
  sizing.band = {seen.min + inset, seen.max - inset};
  const glm::vec3 middle = surface->TransformPoint(box->center + glm::vec3(0.0f, half.y, 0.0f));
  const glm::vec3 oneAcross = middle + glm::vec3(1.0f, 0.0f, 0.0f);
  sizing.pixelsPerUnit = glm::distance(glm::vec2(camera->WorldToScreenPoint(middle)),
                                       glm::vec2(camera->WorldToScreenPoint(oneAcross)));
  if (!(sizing.pixelsPerUnit > 0.0f)) return std::nullopt;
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
