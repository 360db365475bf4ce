#pragma once
// Fades the canvas group on its own object in or out, one step per frame over `duration`
// seconds. A fade in ends by making the group interactable and blocking ray casts; a fade out
// ends by making it inert and deactivating the object.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink {
class CanvasGroup;
}  // namespace ink

namespace ink::game {

class Fader : public Component {
 public:
  float duration = 0.5f;

  void VisitFields(FieldVisitor& v) override { v("duration", duration, Range{0, 3600}); }
  void Awake() override;

  // Both start from the group's current opacity; neither stops a fade already running.
  void FadeIn();
  void FadeOut();

 protected:
  Ref<CanvasGroup> m_canvasGroup;

 private:
  Routine Fade(float targetAlpha, bool fadingIn);
};

}  // namespace ink::game
