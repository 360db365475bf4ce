#include "src/ui/menu_panel.hpp"

#include "engine/core/engine.hpp"
#include "src/game/game_manager.hpp"

namespace ink::game {

void MenuPanel::Show() {
  BaseScreen::Show();
  // One pulse for the panel's life: each call of AnimateHandCursor adds another.
  if (handPulsing_) return;
  handPulsing_ = true;
  if (UIManager* ui = GameManager::UI()) ui->AnimateHandCursor();
}

void MenuPanel::Update() {
  if (!GetEngine().GetInput().PointerDown()) return;
  // The play screen first, then the game: hiding the menu ends these checks.
  if (UIManager* ui = GameManager::UI()) ui->SwitchScreen(UIManager::Screen::GAME_PLAY_PANEL);
  GameManager::StartGame();
}

}  // namespace ink::game
