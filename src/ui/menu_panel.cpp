#include "src/ui/menu_panel.hpp"

#include "engine/core/engine.hpp"
#include "src/game/game_manager.hpp"
#include "src/ui/settings_panel.hpp"

namespace ink::game {

void MenuPanel::Show() {
  BaseScreen::Show();
  // One pulse for the panel's life: each call of AnimateHandCursor adds another.
  if (handPulsing_) return;
  handPulsing_ = true;
  if (UIManager* ui = GameManager::UI()) ui->AnimateHandCursor();
}

void MenuPanel::Update() {
  const Input& input = GetEngine().GetInput();
  if (!input.PointerDown() || SettingsPanel::TakesPress(input.PointerPosition())) return;
  // The play screen first, then the game: hiding the menu ends these checks.
  if (UIManager* ui = GameManager::UI()) ui->SwitchScreen(UIManager::Screen::GAME_PLAY_PANEL);
  GameManager::StartGame();
}

}  // namespace ink::game
