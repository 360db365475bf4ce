#include "src/ui/menu_panel.hpp"

#include "engine/core/engine.hpp"
#include "src/game/game_manager.hpp"
#include "src/ui/settings_panel.hpp"

namespace ink::game {

void MenuPanel::Update() {
  const Input& input = GetEngine().GetInput();
  if (!input.PointerDown() || SettingsPanel::TakesPress(input.PointerPosition())) return;
  // The play screen first, then the game: hiding the menu ends these checks.
  if (UIManager* ui = GameManager::UI()) ui->SwitchScreen(UIManager::Screen::GAME_PLAY_PANEL);
  GameManager::StartGame();
}

}  // namespace ink::game
