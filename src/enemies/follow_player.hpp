#pragma once
// An enemy of a wave: what its wave sets up at level load (its colour and its wave) and what the
// player reads (points, the throw that touched it last).

#include <glm/geometric.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/math/color.hpp"

namespace ink {
class MeshRenderer;
}  // namespace ink

namespace ink::game {

class Wave;

class FollowPlayer : public Component {
 public:
  enum class Mode { WALK = 0, FLY = 1, IDLE = 2, SLIDING = 3 };
  INK_NESTED_ENUM_NAMES(Mode, "WALK", "FLY", "IDLE", "SLIDING")
  enum class EnemyType { SMALL = 0, BIG = 1 };
  INK_NESTED_ENUM_NAMES(EnemyType, "SMALL", "BIG")

  Ref<MeshRenderer> skin;  // the body, whose own material takes the level's enemy colour
  EnemyType enemyType = EnemyType::SMALL;
  int points = 5;

  void VisitFields(FieldVisitor& v) override;

  Wave* wave() const { return wave_.Get(); }
  Mode mode() const { return mode_; }
  int hitId() const { return hitId_; }
  int Points() const { return points; }
  // Straight-line distance from `gun` to the enemy.
  float DistaceFromGun(const glm::vec3& gun) const {
    return glm::distance(gun, GetGameObject().Position());
  }

  void SetColor(const Color& color);
  void SetWave(Wave* wave);
  // A hit by the throw numbered hitId; the number is kept first, whether or not the hit counts.
  void PopBaloon(int hitId);

 private:
  Ref<Wave> wave_;
  Mode mode_ = Mode::WALK;
  int hitId_ = 0;
};

}  // namespace ink::game
