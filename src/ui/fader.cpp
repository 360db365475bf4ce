/*
 * Runs each fade as a routine that moves the canvas group's opacity and sets its input flags only
 * at the end.
 */
#include "src/ui/fader.hpp"

#include "engine/canvas/canvas_group.hpp"
#include "engine/core/time.hpp"
#include "engine/math/math.hpp"

namespace ink::game {

void Fader::Awake() {
  m_canvasGroup = GetComponent<CanvasGroup>();
}

void Fader::FadeIn() {
  StartRoutine(Fade(1.0f, true));
}

void Fader::FadeOut() {
  StartRoutine(Fade(0.0f, false));
}

Routine Fader::Fade(float targetAlpha, bool fadingIn) {
  if (!m_canvasGroup) co_return;
  float time = 0.0f;
  const float initialAlpha = m_canvasGroup->alpha;
  while (time < duration) {
    time += Time().deltaTime;
    // The clamp stops the last step from overshooting: 0.52 s of 0.5 s gives 1, not 1.04.
    m_canvasGroup->alpha = Lerp(initialAlpha, targetAlpha, Clamp01(time / duration));
    co_await EndOfFrame{};
    // The group may have been destroyed during the wait.
    if (!m_canvasGroup) co_return;
  }
  m_canvasGroup->interactable = fadingIn;
  m_canvasGroup->blocksRaycasts = fadingIn;
  if (!fadingIn) GetGameObject().SetActive(false);
}

}  // namespace ink::game
