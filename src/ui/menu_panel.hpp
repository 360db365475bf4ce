#pragma once
// The menu screen: the first touch starts the level.

#include "src/ui/base_screen.hpp"

namespace ink::game {

class MenuPanel : public BaseScreen {
 public:
  void Update() override;
};

}  // namespace ink::game
