#pragma once
// Pause and resume. Losing focus, being minimised or sent to the background pauses the game
// (game time, routines, tweens, physics and sound stand still) and shows the overlay; a tap
// resumes. Escape or the back button toggles. Going to the background also saves the settings
// and the progress record.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink::game {

class PauseOverlay : public Component {
 public:
  Ref<GameObject> overlay;  // shown while the game is paused

  void VisitFields(FieldVisitor& v) override { v("overlay", overlay); }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Pause();
  void Resume();
  void TogglePause();

 private:
  void OnInput();
  void ShowOverlay(bool shown);
  int listener_ = 0;
};

}  // namespace ink::game
