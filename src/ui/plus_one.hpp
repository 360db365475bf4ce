#pragma once
// The reward label that flies to the coin counter: "+5".

#include "engine/canvas/graphic.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink::game {

class PlusOne : public Component {
 public:
  Ref<Text> valueTxt;

  void VisitFields(FieldVisitor& v) override { v("valueTxt", valueTxt); }
  void ShowValue(int value);
};

}  // namespace ink::game
