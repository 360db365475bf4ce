#pragma once
// A cage of captives in a level layout: locked with its captives listed by Init, opened by Open
// (its effect stops and its gate goes). Only level content calls either.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink {
class ParticleSystem;
}  // namespace ink

namespace ink::game {

class Baby;

class BabyCage : public Component {
 public:
  Ref<ParticleSystem> ps;
  Ref<GameObject> gate;

  void VisitFields(FieldVisitor& v) override;

  bool locked() const { return locked_; }
  const std::vector<Ref<Baby>>& babies() const { return babies_; }

  // Locks the cage and takes every active captive below it as its own.
  void Init();
  // Stops the cage's effect and removes its gate; the captives stay where they are.
  void Open();

 private:
  bool locked_ = false;
  std::vector<Ref<Baby>> babies_;
};

}  // namespace ink::game
