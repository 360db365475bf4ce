#pragma once
// The level-failed screen: its button retries the level by loading the game scene again.

#include "src/ui/base_screen.hpp"

namespace ink::game {

class LevelFailedPanel : public BaseScreen {
 public:
  void Awake() override;
  void OnClickRetry();
};

}  // namespace ink::game
