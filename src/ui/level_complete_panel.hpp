#pragma once
// The level-complete screen: its button starts the next level by loading the game scene again.

#include "src/ui/base_screen.hpp"

namespace ink::game {

class LevelCompletePanel : public BaseScreen {
 public:
  void Awake() override;
  void OnClickNextBtn();
};

}  // namespace ink::game
