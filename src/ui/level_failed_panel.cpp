#include "src/ui/level_failed_panel.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "src/ui/end_panel_button.hpp"

namespace ink {

void LevelFailedPanel::Awake() {
  BaseScreen::Awake();
  Ref<LevelFailedPanel> self(this);
  if (!ConnectFirstButton(gameObject(), [self] {
        if (self) self->OnClickRetry();
      }))
    engine().GetLog().Warning("LevelFailedPanel on \"{}\" has no button", gameObject().Name());
}

void LevelFailedPanel::OnClickRetry() {
  engine().LoadScene("Main");
}

}  // namespace ink
