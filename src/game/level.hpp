#pragma once
// The description on the root of a level layout: the colours of its enemies, of the player's hat
// and of its platform, and the goal the player walks to. It colours the platform when created.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/math/color.hpp"

namespace ink::game {

class Level : public Component {
 public:
  Color enemyColor = Color::White();
  Color hatColor = Color::White();
  Color hatShadedColor = Color::White();
  Color platformColor = Color::White();
  bool hatEmissionOn = false;
  Ref<GameObject> platform;
  Ref<GameObject> target;

  const Color& EnemyColor() const { return enemyColor; }
  const Color& HatColor() const { return hatColor; }
  const Color& HatShadedColor() const { return hatShadedColor; }
  const Color& PlatformColor() const { return platformColor; }
  bool HatEmissionOn() const { return hatEmissionOn; }
  GameObject* Target() const { return target.Get(); }

  void VisitFields(FieldVisitor& v) override {
    v("enemyColor", enemyColor);
    v("hatColor", hatColor);
    v("hatShadedColor", hatShadedColor);
    v("platformColor", platformColor);
    v("hatEmissionOn", hatEmissionOn);
    v("platform", platform);
    v("target", target);
  }

  void Awake() override;
};

}  // namespace ink::game
