#pragma once
// Removes its own object after a delay (content uses it for objects that must go away).

#include "engine/core/component.hpp"

namespace ink::game {

class DestroyAfter : public Component {
 public:
  void DestroyAfter1(float howmuchtime);
};

}  // namespace ink::game
