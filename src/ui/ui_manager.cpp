#include "src/ui/ui_manager.hpp"

#include <string>

#include "engine/canvas/canvas_system.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_format.hpp"
#include "src/ui/base_screen.hpp"

namespace ink::game {

void UIManager::VisitFields(FieldVisitor& v) {
  v("levelTxt", levelTxt);
  v("coinsTxt", coinsTxt);
  v("fromLvlTxt", fromLvlTxt);
  v("toLvlTxt", toLvlTxt);
}

void UIManager::Init() {
  screens.clear();
  for (BaseScreen* panel : GetGameObject().GetComponentsInChildren<BaseScreen>())
    screens.emplace_back(panel);
  for (const Ref<BaseScreen>& panel : screens) {
    panel->Init();
    panel->Hide(true);
  }
}

void UIManager::SwitchScreen(Screen screen) {
  BaseScreen* next = FindByScreen(screen);
  if (!next) {
    // Content without that panel: keep what is shown rather than leave the screen empty.
    GetEngine().GetLog().Warning("SwitchScreen: no panel for screen {}", static_cast<int>(screen));
    return;
  }
  for (const Ref<BaseScreen>& panel : screens)
    if (panel && panel->GetGameObject().ActiveSelf()) panel->Hide(true);
  next->Show();
}

BaseScreen* UIManager::FindByScreen(Screen screen) const {
  for (const Ref<BaseScreen>& panel : screens)
    if (panel && panel->Screen() == screen) return panel.Get();
  return nullptr;
}

void UIManager::SetLevel(int level) {
  if (levelTxt) levelTxt->text = FormatNumber(level, "LEVEL {0}");
  if (fromLvlTxt) fromLvlTxt->text = FormatNumber(level, "{0}");
  if (toLvlTxt) toLvlTxt->text = FormatNumber(level + 1, "{0}");
}

void UIManager::RefreshCoins(float coins) {
  if (coinsTxt)
    coinsTxt->text = FormatText("{0}", FormatNumber(static_cast<double>(coins), "0000"));
}

namespace {

std::vector<Graphic*> RaycastAtPointer(Engine& engine) {
  return engine.ActiveScene().GetSystem<CanvasSystem>().RaycastAll(
      engine.GetInput().PointerPosition());
}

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

bool UIManager::IsPointerOverUIElement(const std::vector<Graphic*>& results) {
  return FirstOnUiLayer(results) != nullptr;
}

GameObject* UIManager::GetObjectOverUIElement(Engine& engine) {
  Graphic* hit = FirstOnUiLayer(RaycastAtPointer(engine));
  return hit ? &hit->GetGameObject() : nullptr;
}

}  // namespace ink::game
