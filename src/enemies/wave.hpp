#pragma once
// A wave of enemies in a level layout: its rows and enemies below it, counted and hidden at
// level load, and the three events the player listens to.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/math/color.hpp"

namespace ink::game {

class FollowPlayer;
class Row;

class Wave : public Component {
 public:
  std::vector<Ref<Row>> rows;
  std::vector<Ref<GameObject>> enemies;
  bool activated = false;  // content may preset it: the wave then starts at level load
  float activationDelay = 1.0f;
  float timeElapsed = 0.0f;
  Event<> onWaveActivateEvent;
  Event<> onWaveCompleteEvent;
  Event<int, FollowPlayer*> onEnemyKilledEvent;

  void VisitFields(FieldVisitor& v) override {
    v("activated", activated);
    v("activationDelay", activationDelay, Range{0, 3600});
    v("onWaveActivateEvent", onWaveActivateEvent);
    v("onWaveCompleteEvent", onWaveCompleteEvent);
    v("onEnemyKilledEvent", onEnemyKilledEvent);
  }

  int totalEnemies() const { return totalEnemies_; }
  int enemiesKilled() const { return enemiesKilled_; }
  int comboCount() const { return comboCount_; }
  int lastHitId() const { return lastHitId_; }
  bool waveVisible() const { return waveVisible_; }

  // Counts, colours and hides the enemies below the wave (level load).
  void Init(const Color& enemyColor);
  // Shows every enemy and starts the first row.
  void ActivateAllEnemies();
  // Shows the enemies, standing; the wave is then visible.
  void ShowWave();
  void ActivateRow(Row* row);

 private:
  int totalEnemies_ = 0;
  int enemiesKilled_ = 0;
  int comboCount_ = 0;
  int lastHitId_ = 0;
  bool waveVisible_ = false;
};

}  // namespace ink::game
