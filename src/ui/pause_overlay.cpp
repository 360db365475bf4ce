#include "src/ui/pause_overlay.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "src/game/game_manager.hpp"
#include "src/game/settings.hpp"

namespace ink::game {

void PauseOverlay::Awake() {
  Settings::Current(GetEngine());
  ShowOverlay(GetEngine().Paused());  // the pause outlives a scene load
}

void PauseOverlay::OnEnable() {
  listener_ = GetEngine().AddInputListener([this] { OnInput(); });
}

void PauseOverlay::OnDisable() {
  GetEngine().RemoveInputListener(listener_);
  listener_ = 0;
}

void PauseOverlay::OnInput() {
  Engine& engine = GetEngine();
  const Input& input = engine.GetInput();
  const bool pausedBefore = engine.Paused();
  for (const PointerEvent::Type event : input.AppEvents()) {
    switch (event) {
      case PointerEvent::Type::FocusLost:
        Pause();
        break;
      case PointerEvent::Type::Background:
        Pause();
        // The app may be killed in the background without another word.
        Settings::Save(engine);
        if (GameManager::Instance) GameManager::Save();
        break;
      case PointerEvent::Type::Back:
        TogglePause();
        break;
      default:  // focus and foreground come back to the overlay: the tap resumes
        break;
    }
  }
  // The tap that resumes is the overlay's: the game does not see it as a press.
  if (pausedBefore && engine.Paused() && input.PointerDown()) Resume();
}

void PauseOverlay::Pause() {
  Engine& engine = GetEngine();
  if (engine.Paused()) return;
  engine.SetPaused(true);
  engine.GetSystem<Audio>().PauseAll();
  ShowOverlay(true);
}

void PauseOverlay::Resume() {
  Engine& engine = GetEngine();
  if (!engine.Paused()) return;
  engine.SetPaused(false);
  engine.GetSystem<Audio>().ResumeAll();
  ShowOverlay(false);
}

void PauseOverlay::TogglePause() {
  if (GetEngine().Paused()) {
    Resume();
  } else {
    Pause();
  }
}

void PauseOverlay::ShowOverlay(bool shown) {
  if (overlay) overlay->SetActive(shown);
}

}  // namespace ink::game
