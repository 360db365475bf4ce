/*
 * Connects the panel's button on waking to a handler that loads the scene; a missing button only
 * logs a warning.
 */
#include "src/ui/level_complete_panel.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "src/ui/end_panel_button.hpp"

namespace ink::game {

void LevelCompletePanel::Awake() {
  // Finds the canvas group; without this call the fades would end before their first step.
  BaseScreen::Awake();
  Ref<LevelCompletePanel> self(this);
  if (!ConnectFirstButton(GetGameObject(), [self] {
        if (self) self->OnClickNextBtn();
      }))
    GetEngine().GetLog().Warning("LevelCompletePanel on \"{}\" has no button",
                                 GetGameObject().Name());
}

void LevelCompletePanel::OnClickNextBtn() {
  GetEngine().LoadScene("Main");
}

}  // namespace ink::game
