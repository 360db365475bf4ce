#include "src/ui/level_complete_panel.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "src/ui/end_panel_button.hpp"

namespace ink {

void LevelCompletePanel::Awake() {
  BaseScreen::Awake();
  Ref<LevelCompletePanel> self(this);
  if (!ConnectFirstButton(gameObject(), [self] {
        if (self) self->OnClickNextBtn();
      }))
    engine().GetLog().Warning("LevelCompletePanel on \"{}\" has no button", gameObject().Name());
}

void LevelCompletePanel::OnClickNextBtn() {
  engine().LoadScene("Main");
}

}  // namespace ink
