// The player's side of the waves (kills, points, combo label, progress, the zone-cleared banner)
// and the contacts of the character's trigger, the only two ways a level ends.

#include <algorithm>

#include "engine/animation/animator.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_format.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_system.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/player_control.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace ink::game {

namespace {

constexpr float kZoneClearedSeconds = 1.5f;
constexpr float kRemoveEnemiesAfterDeathSeconds = 2.0f;
constexpr float kGoalTurnSeconds = 0.5f;

}  // namespace

void PlayerControl::OnWaveActivated() {
  GetEngine().GetLog().Info("OnWaveActivated ");
  waveFound_ = true;
}

void PlayerControl::OnWaveComplete() {
  GetEngine().GetLog().Info("OnWaveComplete ");
  if (zoneClearedImg) {
    Ref<GameObject> banner(&zoneClearedImg->GetGameObject());
    NewSequence(GetEngine())
        .AppendCallback([banner] {
          if (banner) banner->SetActive(true);
        })
        .AppendInterval(kZoneClearedSeconds)
        .AppendCallback([banner] {
          if (banner) banner->SetActive(false);
        });
  }
  waveFound_ = false;
}

void PlayerControl::OnEnemyKilled(int comboCount, FollowPlayer* enemy) {
  ++totalEnemiesKilled;
  UpdateProgress();
  if (comboCount >= 1 && comboTxt) {
    if (auto* group = comboTxt->GetComponent<CanvasGroup>()) group->alpha = 1.0f;
    comboTxt->text = FormatNumber(comboCount, "COMBO\n X{0}");
  }
  if (enemy) totalPoints += enemy->Points();
  if (pointsTxt) pointsTxt->text = FormatNumber(totalPoints, "00");
}

void PlayerControl::UpdateProgress() {
  if (!progressSlider) return;
  // A level without counted enemies has nothing left to kill: the bar is full, never NaN, and
  // kills beyond the count (an enemy outside every wave) do not overfill it.
  const float total = static_cast<float>(GameManager::totalEnemies);
  const float share = total > 0.0f ? static_cast<float>(totalEnemiesKilled) / total : 1.0f;
  progressSlider->SetValue(std::clamp(share, 0.0f, 1.0f));
}

Animator* PlayerControl::PoseAnimator() {
  if (!anim) anim = GetGameObject().GetComponentInChildren<Animator>();
  return anim.Get();
}

void PlayerControl::OnTriggerEnter(Collider& other) {
  const GameObject& thing = other.GetGameObject();
  if (thing.CompareTag("Weapon")) return;

  if (thing.CompareTag("Wave")) {
    if (agent) agent->isStopped = true;
    if (Animator* pose = PoseAnimator()) pose->SetFloat("State", 0.0f);
    return;
  }

  if (thing.CompareTag("Flag")) {
    // The goal wins once: a coin being pulled rides on the character and may touch the flag
    // after it, and a second win would count the next level as won too.
    if (GameManager::status() != GameManager::Status::STARTED) return;
    StopRoutine(enemySearchCor);
    if (agent) agent->isStopped = true;
    if (Animator* pose = PoseAnimator()) {
      pose->SetFloat("State", 0.0f);
      GameObject& model = pose->GetGameObject();
      DOLocalRotate(model, {0.0f, 180.0f, 0.0f}, kGoalTurnSeconds, RotateMode::Fast);
      DOLocalMoveY(model, goalModelHeight, kGoalTurnSeconds);
    }
    if (weaponBuilder) weaponBuilder->EnableDrawCamera(false);
    GameManager::GameOver(true);
    return;
  }

  if (thing.CompareTag("Enemy") && state != State::DEATH) {
    const auto* enemy = thing.GetComponent<FollowPlayer>();
    if (enemy && enemy->mode() == FollowPlayer::Mode::FLY) {
      if (agent) agent->SetEnabled(false);
      StopRoutine(enemySearchCor);
      GetEngine().GetLog().Info("Enemy flying");
      state = State::DEATH;
      if (Animator* pose = PoseAnimator()) pose->Play("Death", 0, 0.0f);
      onDeathEvent.Invoke();
      for (FollowPlayer* each : GetScene().FindObjectsOfType<FollowPlayer>()) each->Stop();
      disableEnemiesCor_ = StartRoutine(DisableEnemies());
    }
    // The touch ends the drawing for the rest of the level, deadly or not.
    if (weaponBuilder) weaponBuilder->EnableDrawCamera(false);
  }
}

Routine PlayerControl::DisableEnemies() {
  co_await WaitSeconds(kRemoveEnemiesAfterDeathSeconds);
  for (FollowPlayer* enemy : GetScene().FindObjectsOfType<FollowPlayer>()) {
    enemy->GetGameObject().SetActive(false);
    GetScene().Destroy(&enemy->GetGameObject());
  }
  GameManager::GameOver(false);
}

}  // namespace ink::game
