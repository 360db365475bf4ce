/*
 * Keeps the list of screen panels, switches between them, and tells whether the pointer is over
 * the interface. Init gathers the panels and hides them; SwitchScreen searches that list, so
 * before Init it finds nothing and only logs a warning. The pointer queries share one ray cast
 * helper and one layer filter.
 */
#include "src/ui/ui_manager.hpp"

#include <string>

#include "engine/canvas/canvas_system.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "src/pools/default_object_pool.hpp"
#include "src/ui/base_screen.hpp"

namespace ink::game {

// The screens list is left out because Init fills it from the object's children.
void UIManager::VisitFields(FieldVisitor& v) {
  v("slider", slider);
  v("levelTxt", levelTxt);
  v("coinsTxt", coinsTxt);
  v("cashTarget", cashTarget);
  v("tweenContainer", tweenContainer);
  v("complimentTxt", complimentTxt);
  v("ruleTxt", ruleTxt);
  v("handIcon", handIcon);
  v("tutorialCursor", tutorialCursor);
  v("trailMat", trailMat);
  v("swipeToTxt", swipeToTxt);
  v("tutorialTxt", tutorialTxt);
  v("levelCompleteTxt", levelCompleteTxt);
  v("canvas", canvas);
  v("crossHair", crossHair);
  v("pointRoot", pointRoot);
  v("pointTxt", pointTxt);
  v("plusOnePool", plusOnePool);
  v("panelHeightOriginal", panelHeightOriginal);
  v("fromLvlTxt", fromLvlTxt);
  v("toLvlTxt", toLvlTxt);
}

void UIManager::Init() {
  // Emptied first, so that a second Init does not list the panels twice.
  screens.clear();
  for (BaseScreen* panel : GetGameObject().GetComponentsInChildren<BaseScreen>())
    screens.emplace_back(panel);
  for (const Ref<BaseScreen>& panel : screens) {
    panel->Init();
    // BaseScreen::Init hides already, but a panel that overrides Init need not.
    panel->Hide(true);
  }
  // The reward labels are made once, with the screens, so that a burst never waits for one.
  if (plusOnePool && plusOnePool->queue.empty()) plusOnePool->InitPool();
}

void UIManager::SwitchScreen(Screen screen) {
  BaseScreen* next = FindByScreen(screen);
  if (!next) {
    // Content without that panel: keep what is shown rather than leave the screen empty.
    GetEngine().GetLog().Warning("SwitchScreen: no panel for screen {}", static_cast<int>(screen));
    return;
  }
  // Hides at once, so no fade out overlaps the new panel's fade in. The requested panel is hidden
  // too if it is already showing, and then fades in again.
  for (const Ref<BaseScreen>& panel : screens)
    if (panel && panel->GetGameObject().ActiveSelf()) panel->Hide(true);
  next->Show();
}

// When two panels carry the same screen value, the first in the list wins.
BaseScreen* UIManager::FindByScreen(Screen screen) const {
  for (const Ref<BaseScreen>& panel : screens)
    if (panel && panel->Screen() == screen) return panel.Get();
  return nullptr;
}

namespace {

std::vector<Graphic*> RaycastAtPointer(Engine& engine) {
  return engine.ActiveScene().GetSystem<CanvasSystem>().RaycastAll(
      engine.GetInput().PointerPosition());
}

// Hits on other layers are passed over, not treated as blocking: with a hit on another layer first
// and a UI hit second, the second is returned.
Graphic* FirstOnUiLayer(const std::vector<Graphic*>& results) {
  const int uiLayer = LayerTable::kUI;
  for (Graphic* hit : results)
    if (hit && hit->GetGameObject().Layer() == uiLayer) return hit;
  return nullptr;
}

}  // namespace

bool UIManager::IsPointerOverUIElement(Engine& engine) {
  return IsPointerOverUIElement(RaycastAtPointer(engine));
}

// Takes ready results, so a caller that has them needs no second ray cast.
bool UIManager::IsPointerOverUIElement(const std::vector<Graphic*>& results) {
  return FirstOnUiLayer(results) != nullptr;
}

GameObject* UIManager::GetObjectOverUIElement(Engine& engine) {
  Graphic* hit = FirstOnUiLayer(RaycastAtPointer(engine));
  return hit ? &hit->GetGameObject() : nullptr;
}

}  // namespace ink::game
