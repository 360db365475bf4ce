#pragma once
// The user interface of the game scene: the four screens (at most one shown, switched on
// request) and the heads-up display texts, and tests of whether the pointer is over an element
// on the layer "UI".

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink {
class Engine;
class Graphic;
class Text;
}  // namespace ink

namespace ink::game {

class BaseScreen;

class UIManager : public Component {
 public:
  enum class Screen {
    MENU_PANEL = 0,
    GAME_PLAY_PANEL = 1,
    LEVEL_COMPLETE_PANEL = 2,
    LEVEL_FAILED_PANEL = 3
  };
  INK_NESTED_ENUM_NAMES(Screen, "MENU_PANEL", "GAME_PLAY_PANEL", "LEVEL_COMPLETE_PANEL",
                        "LEVEL_FAILED_PANEL")

  std::vector<Ref<BaseScreen>> screens;  // filled by Init
  Ref<Text> levelTxt;
  Ref<Text> coinsTxt;
  Ref<Text> fromLvlTxt;
  Ref<Text> toLvlTxt;

  void VisitFields(FieldVisitor& v) override;

  // Collects the panels active below this object, in hierarchy order, and hides them.
  void Init();
  // Hides the shown panels at once and fades in the first one for `screen`.
  void SwitchScreen(Screen screen);
  // The first collected panel for `screen`, or nullptr.
  BaseScreen* FindByScreen(Screen screen) const;

  // "LEVEL n" and the two ends of the level bar, n and n + 1.
  void SetLevel(int level);
  // The coin counter, at least four digits ("0007").
  void RefreshCoins(float coins);

  // Pointer tests against the canvases of the engine's active scene, at the primary pointer.
  // True when an element on the layer "UI" is under the pointer.
  static bool IsPointerOverUIElement(Engine& engine);
  // True when one of these ray-cast results (topmost first) is on the layer "UI".
  static bool IsPointerOverUIElement(const std::vector<Graphic*>& results);
  // The object of the topmost element on the layer "UI" under the pointer, or nullptr.
  static GameObject* GetObjectOverUIElement(Engine& engine);
};

}  // namespace ink::game
