#pragma once
// A wave of enemies in a level layout. At level load it counts, colours and hides the enemies
// below it; the player's approach shows them; the player entering its trigger starts its rows,
// the first at once and each further one a delay later. It counts the deaths and tells the
// player through three events: activated, complete, and each kill with its combo count.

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
  Event<int, FollowPlayer*> onEnemyKilledEvent;  // the combo count and the dead enemy

  void VisitFields(FieldVisitor& v) override {
    v("activated", activated);
    v("activationDelay", activationDelay, Range{0, 3600});
    v("onWaveActivateEvent", onWaveActivateEvent);
    v("onWaveCompleteEvent", onWaveCompleteEvent);
    v("onEnemyKilledEvent", onEnemyKilledEvent);
  }
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  int totalEnemies() const { return totalEnemies_; }
  int enemiesKilled() const { return enemiesKilled_; }
  int comboCount() const { return comboCount_; }
  int lastHitId() const { return lastHitId_; }
  bool waveVisible() const { return waveVisible_; }

  // Counts, colours and hides the enemies below the wave (level load).
  void Init(const Color& enemyColor);
  // Shows the enemies standing (the player is near).
  void ShowWave();
  // Shows every enemy and starts the first row.
  void ActivateAllEnemies();
  void ActivateRow(Row* row);
  // One of the wave's enemies has died: counting, completion, combo, the kill event.
  void EnemyKilled(FollowPlayer* followPlayer);

 private:
  void ShowEnemies();

  int totalEnemies_ = 0;
  int enemiesKilled_ = 0;
  int comboCount_ = 0;
  int lastHitId_ = 0;
  bool waveVisible_ = false;
};

}  // namespace ink::game
