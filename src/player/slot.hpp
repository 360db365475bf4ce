#pragma once
// Holders for scene bindings: a Slot keeps one weapon at a random tilt, a Seat is only marked
// as taken or free.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink::game {

class Slot : public Component {
 public:
  void Awake() override { available_ = true; }

  bool available() const { return available_; }
  GameObject* weapon() const { return weapon_.Get(); }

  // Parents `stored` to the slot at its origin, turned at random, and marks the slot taken.
  void Put(GameObject* stored);
  // Frees the slot and returns what it held (still remembered afterwards); nullptr when empty.
  GameObject* Take();

 private:
  bool available_ = true;
  Ref<GameObject> weapon_;
};

class Seat : public Component {
 public:
  bool assigned = false;

  void VisitFields(FieldVisitor& v) override { v("assigned", assigned); }
};

}  // namespace ink::game
