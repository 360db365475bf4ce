#pragma once
// The play screen (the heads-up display lives on it).

#include "src/ui/base_screen.hpp"

namespace ink::game {

class GamePanel : public BaseScreen {};

}  // namespace ink::game
