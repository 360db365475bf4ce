/*
 * Finds a panel's button at run time and adds the handler beside any listeners it already has.
 */
#include "src/ui/end_panel_button.hpp"

#include "engine/canvas/button.hpp"

namespace ink::game {

bool ConnectFirstButton(GameObject& panel, std::function<void()> handler) {
  Button* button = panel.GetComponentInChildren<Button>(true);
  if (!button) return false;
  button->onClick.AddListener(std::move(handler));
  return true;
}

}  // namespace ink::game
