#pragma once
// The settings button of the menu and its small panel: sound, music and vibration switches,
// each a button whose label says its state, and a button that closes the panel. Every change is
// applied at once and written to settings.json.

#include <string>

#include "engine/canvas/button.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "src/game/settings_file.hpp"

namespace ink::game {

class SettingsPanel : public Component {
 public:
  Ref<GameObject> panel;
  Ref<Button> openButton;
  Ref<Button> closeButton;
  Ref<Button> soundButton;
  Ref<Button> musicButton;
  Ref<Button> vibrationButton;
  Ref<Text> soundLabel;
  Ref<Text> musicLabel;
  Ref<Text> vibrationLabel;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  void Open();
  void Close();
  bool IsOpen() const;
  // True when a press at `pixels` belongs to the settings (the panel is open, or the press is
  // on its button), so that the menu does not take it for the tap that starts the level.
  static bool TakesPress(glm::vec2 pixels);

 private:
  void Toggle(bool GameSettings::*member);
  void RefreshLabels();

  static inline Ref<SettingsPanel> instance_;
};

}  // namespace ink::game
