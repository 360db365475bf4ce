#pragma once
// The menu screen: the first touch starts the level; the hand cursor pulses while it shows.

#include "src/ui/base_screen.hpp"

namespace ink::game {

class MenuPanel : public BaseScreen {
 public:
  using BaseScreen::Show;
  void Show() override;
  void Update() override;

 private:
  bool handPulsing_ = false;
};

}  // namespace ink::game
