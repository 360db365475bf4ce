#pragma once
// A coin lying in the level. It spins in place; the player's search asks it to be pulled while
// it is in reach, and the first pull lifts it above the player, flashes its effect, flies it to
// the player's coin target and counts it into the coin total.

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"

namespace ink {
class ParticleSystem;
}  // namespace ink

namespace ink::game {

class Coin : public Component {
 public:
  static constexpr float kRiseHeight = 7.0f;
  static constexpr float kStageSeconds = 0.5f;
  static constexpr float kRemoveDelay = 1.0f;

  float speed = 0.0f;          // spin, radians per second
  Ref<ParticleSystem> coinFx;  // hidden until the coin has risen
  Event<> onCountedEvent;      // raised for content (the coin sound) as the coin is counted

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  bool pulling() const { return pulling_; }

  // Starts the pull once: up above `target`, then to `target2`. Later calls do nothing.
  void Pull(GameObject* target, GameObject* target2);

 private:
  void FlyToFinalTarget();
  void Collect();

  bool pulling_ = false;
  Ref<GameObject> finalTarget_;
};

}  // namespace ink::game
