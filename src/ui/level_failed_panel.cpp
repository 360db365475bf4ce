/*
 * Wires the retry button when the panel wakes, and logs a warning if there is none.
 */
#include "src/ui/level_failed_panel.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "src/ui/end_panel_button.hpp"

namespace ink::game {

void LevelFailedPanel::Awake() {
  BaseScreen::Awake();
  // The listener holds a checked reference, so a click after the panel is gone does nothing.
  Ref<LevelFailedPanel> self(this);
  if (!ConnectFirstButton(GetGameObject(), [self] {
        if (self) self->OnClickRetry();
      }))
    GetEngine().GetLog().Warning("LevelFailedPanel on \"{}\" has no button",
                                 GetGameObject().Name());
}

void LevelFailedPanel::OnClickRetry() {
  GetEngine().LoadScene("Main");
}

}  // namespace ink::game
