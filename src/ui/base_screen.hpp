#pragma once
// One full-screen panel of the user interface, shown by fading its canvas group in.

#include <map>
#include <string>

#include "src/ui/fader.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {

class BaseScreen : public Fader {
 public:
  UIManager::Screen screen = UIManager::Screen::MENU_PANEL;

  void VisitFields(FieldVisitor& v) override {
    Fader::VisitFields(v);
    v("screen", screen);
  }

  UIManager::Screen Screen() const { return screen; }

  virtual void Init();
  // Puts the panel in place, activates it and fades it in; the data is for panels that want it.
  virtual void Show(const std::map<std::string, std::string>& optionalData);
  virtual void Show();
  // At once (the object deactivated, its opacity kept) or by a fade out.
  virtual void Hide(bool immediate);
  virtual void OnSelectTool(GameObject* tool);
};

}  // namespace ink::game
