/*
 * Wires the buttons to their actions and keeps the labels in step with the settings. A switch
 * passes its change to Settings, and the labels are then rewritten from there, so the panel holds
 * no copy of the values. The panel that woke last registers itself, and the static press test asks
 * that one.
 */
#include "src/ui/settings_panel.hpp"

#include "engine/core/engine.hpp"
#include "src/game/settings.hpp"

namespace ink::game {
namespace {

std::string Label(const char* name, bool on) {
  return std::string(name) + (on ? ": ON" : ": OFF");
}

}  // namespace

void SettingsPanel::VisitFields(FieldVisitor& v) {
  v("panel", panel);
  v("openButton", openButton);
  v("closeButton", closeButton);
  v("soundButton", soundButton);
  v("musicButton", musicButton);
  v("vibrationButton", vibrationButton);
  v("soundLabel", soundLabel);
  v("musicLabel", musicLabel);
  v("vibrationLabel", vibrationLabel);
}

void SettingsPanel::Awake() {
  instance_ = this;
  Settings::Current(GetEngine());
  Ref<SettingsPanel> self(this);
  // Unassigned buttons are skipped. The listener checks its reference first, so a click after the
  // panel is gone does nothing.
  auto connect = [&self](const Ref<Button>& button, void (SettingsPanel::*action)()) {
    if (button)
      button->onClick.AddListener([self, action] {
        if (self) (self.Get()->*action)();
      });
  };
  connect(openButton, &SettingsPanel::Open);
  connect(closeButton, &SettingsPanel::Close);
  if (soundButton)
    soundButton->onClick.AddListener([self] {
      if (self) self->Toggle(&GameSettings::sound);
    });
  if (musicButton)
    musicButton->onClick.AddListener([self] {
      if (self) self->Toggle(&GameSettings::music);
    });
  if (vibrationButton)
    vibrationButton->onClick.AddListener([self] {
      if (self) self->Toggle(&GameSettings::vibration);
    });
  RefreshLabels();
  // Starts closed, whatever state the content left the panel in.
  Close();
}

void SettingsPanel::OnDestroy() {
  // If another panel has woken in the meantime, instance_ already points to that one and must
  // stay.
  if (instance_ == this) instance_.Reset();
}

void SettingsPanel::Open() {
  if (panel) panel->SetActive(true);
  // The settings may have changed while the panel was closed.
  RefreshLabels();
}

void SettingsPanel::Close() {
  if (panel) panel->SetActive(false);
}

bool SettingsPanel::IsOpen() const {
  return panel && panel->ActiveInHierarchy();
}

bool SettingsPanel::TakesPress(glm::vec2 pixels) {
  SettingsPanel* self = instance_.Get();
  if (!self || !self->IsActiveAndEnabled()) return false;
  if (self->IsOpen()) return true;
  const Button* button = self->openButton.Get();
  // A button that cannot be used claims no press, so the tap is left to the menu.
  if (!button || !button->IsInteractable()) return false;
  const Graphic* graphic = button->GetComponent<Graphic>();
  return graphic && graphic->ScreenRect().Contains(pixels);
}

// The member pointer picks the switch, so one method serves all three.
void SettingsPanel::Toggle(bool GameSettings::*member) {
  // A copy is flipped, and Change receives the whole set with the other two values as they were.
  GameSettings settings = Settings::Current(GetEngine());
  settings.*member = !(settings.*member);
  Settings::Change(GetEngine(), settings);
  RefreshLabels();
}

void SettingsPanel::RefreshLabels() {
  const GameSettings& s = Settings::Current(GetEngine());
  if (soundLabel) soundLabel->text = Label("SOUND", s.sound);
  if (musicLabel) musicLabel->text = Label("MUSIC", s.music);
  if (vibrationLabel) vibrationLabel->text = Label("VIBRATION", s.vibration);
}

}  // namespace ink::game
