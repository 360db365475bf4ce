/*
 * Shows a panel at zero anchored offset and hides it at once or by fading.
 */
#include "src/ui/base_screen.hpp"

#include "engine/canvas/rect_transform.hpp"

namespace ink::game {

void BaseScreen::Init() {
  Hide(true);
}

// Drops the data and calls the virtual Show(), so a panel that overrides only that one still runs
// its own version.
void BaseScreen::Show(const std::map<std::string, std::string>& /*optionalData*/) {
  Show();
}

void BaseScreen::Show() {
  if (auto* rect = GetComponent<RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
  GetGameObject().SetActive(true);
  FadeIn();
}

void BaseScreen::Hide(bool immediate) {
  if (immediate) {
    GetGameObject().SetActive(false);
  } else {
    FadeOut();
  }
}

void BaseScreen::OnSelectTool(GameObject* /*tool*/) {}

}  // namespace ink::game
