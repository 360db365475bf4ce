/*
 * Prepares a wave's enemies, starts its rows one after another and keeps the score of kills. Init
 * has to run first, since it fills the lists used by the other methods. Starting comes from the
 * trigger or from a preset flag, and Update then releases one waiting row per delay.
 */
#include "src/enemies/wave.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/row.hpp"

namespace ink::game {

void Wave::Init(const Color& enemyColor) {
  rows.clear();
  for (Row* row : GetGameObject().GetComponentsInChildren<Row>())
    if (row->Enabled()) rows.emplace_back(row);
  std::vector<Ref<FollowPlayer>> found;
  for (FollowPlayer* enemy : GetGameObject().GetComponentsInChildren<FollowPlayer>())
    if (enemy->Enabled()) found.emplace_back(enemy);
  // Every enemy is counted, coloured and linked before the next loop hides the first one.
  for (const Ref<FollowPlayer>& enemy : found) {
    ++totalEnemies_;
    enemy->SetColor(enemyColor);
    enemy->SetWave(this);
  }
  for (const Ref<FollowPlayer>& enemy : found) {
    if (!enemy) continue;
    enemies.emplace_back(&enemy->GetGameObject());
    enemy->Init();
    enemy->GetGameObject().SetActive(false);
  }
  // Comes last because Init on an enemy clears its walking animation and hides it, which would
  // undo the start.
  if (activated) ActivateAllEnemies();
}

void Wave::ShowEnemies() {
  // Enemies killed while the wave was only shown are gone: skipped.
  for (const auto& enemy : enemies)
    if (enemy) enemy->SetActive(true);
}

void Wave::ShowWave() {
  ShowEnemies();
  waveVisible_ = true;
}

void Wave::OnTriggerEnter(Collider& other) {
  if (!other.GetGameObject().CompareTag("Player") || activated) return;
  // Set first, so entering the trigger again does not restart the wave.
  activated = true;
  ActivateAllEnemies();
  onWaveActivateEvent.Invoke();
}

void Wave::ActivateAllEnemies() {
  // Enemies are shown first because ActivateRow's search finds active objects only.
  ShowEnemies();
  if (!rows.empty()) ActivateRow(rows.front().Get());
  timeElapsed = 0.0f;
  GetEngine().GetLog().Info("first wave activated");
}

void Wave::ActivateRow(Row* row) {
  if (!row) return;
  row->activated = true;
  for (FollowPlayer* enemy : row->GetGameObject().GetComponentsInChildren<FollowPlayer>())
    if (enemy->Enabled()) enemy->Activate();
}

void Wave::Update() {
  if (!activated) return;
  timeElapsed += Time().deltaTime;
  // A delay of a minute or more never comes round.
  if (std::fmod(timeElapsed, 60.0f) < activationDelay) return;
  // Restarting the clock spaces the rows: with a delay of 1, three rows start at about 0, 1 and 2
  // seconds.
  timeElapsed = 0.0f;
  for (const Ref<Row>& row : rows) {
    if (row && !row->activated) {
      ActivateRow(row.Get());
      return;
    }
  }
}

void Wave::EnemyKilled(FollowPlayer* followPlayer) {
  ++enemiesKilled_;
  if (enemiesKilled_ >= totalEnemies_) onWaveCompleteEvent.Invoke();
  const int hitId = followPlayer ? followPlayer->hitId() : 0;
  // Consecutive kills by one throw extend the combo: throws 4, 4, 4, 5 give 0, 1, 2, 0. The
  // completion event has already been raised by then, so its listeners still see the previous
  // count.
  comboCount_ = lastHitId_ == hitId ? comboCount_ + 1 : 0;
  onEnemyKilledEvent.Invoke(comboCount_, followPlayer);
  lastHitId_ = hitId;
}

}  // namespace ink::game
