#include "src/enemies/wave.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/row.hpp"

namespace ink::game {

void Wave::Init(const Color& enemyColor) {
  rows.clear();
  for (Row* row : GetGameObject().GetComponentsInChildren<Row>()) rows.emplace_back(row);
  const auto found = GetGameObject().GetComponentsInChildren<FollowPlayer>();
  for (FollowPlayer* enemy : found) {
    ++totalEnemies_;
    enemy->SetColor(enemyColor);
    enemy->SetWave(this);
  }
  for (FollowPlayer* enemy : found) {
    enemies.emplace_back(&enemy->GetGameObject());
    enemy->GetGameObject().SetActive(false);
  }
  if (activated) ActivateAllEnemies();
}

void Wave::ActivateAllEnemies() {
  for (const auto& enemy : enemies)
    if (enemy) enemy->SetActive(true);
  if (!rows.empty()) ActivateRow(rows.front().Get());
  timeElapsed = 0.0f;
  GetEngine().GetLog().Info("first wave activated");
}

void Wave::ActivateRow(Row* row) {
  if (!row) return;
  row->activated = true;
}

void Wave::ShowWave() {
  for (const Ref<GameObject>& enemy : enemies)
    if (GameObject* e = enemy.Get()) e->SetActive(true);
  waveVisible_ = true;
}

}  // namespace ink::game
