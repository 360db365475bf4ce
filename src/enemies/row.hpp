#pragma once
// One row of a wave: the enemies below it start walking together.

#include "engine/core/component.hpp"

namespace ink::game {

class Row : public Component {
 public:
  bool activated = false;

  void VisitFields(FieldVisitor& v) override { v("activated", activated); }
};

}  // namespace ink::game
