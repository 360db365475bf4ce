/*
 * Keeps one in-memory copy of the player's switches, tagged with the data folder they came from,
 * and hands them to audio and haptics. Change and Save both go through Current, which reads the
 * file on first use or when the engine's folder differs from the tag.
 */
#include "src/game/settings.hpp"

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/haptics.hpp"

namespace ink::game {
namespace {

// Class-level, like the progress record: one set of switches per data folder the run uses.
struct Loaded {
  std::string folder;
  bool read = false;
  GameSettings settings;
};
Loaded& State() {
  static Loaded loaded;
  return loaded;
}

std::string PathIn(const Engine& engine) {
  return engine.DataFolder() + "/" + kSettingsFileName;
}

}  // namespace

const GameSettings& Settings::Current(Engine& engine) {
  Loaded& state = State();
  if (!state.read || state.folder != engine.DataFolder()) {
    state.settings = ReadSettingsFile(PathIn(engine));
    state.folder = engine.DataFolder();
    state.read = true;
    Apply(engine);
  }
  return state.settings;
}

void Settings::Change(Engine& engine, const GameSettings& settings) {
  Current(engine);
  // The call to Current has to come first: it sets the folder tag, without which Save's own call
  // to Current would reload the file over these new switches.
  State().settings = settings;
  Apply(engine);
  Save(engine);
}

void Settings::Save(Engine& engine) {
  WriteSettingsFile(PathIn(engine), Current(engine));
}

void Settings::Apply(Engine& engine) {
  const GameSettings& s = State().settings;
  Audio& audio = engine.GetSystem<Audio>();
  audio.SetEffectsOn(s.sound);
  audio.SetMusicOn(s.music);
  engine.GetSystem<Haptics>().SetEnabled(s.vibration);
}

}  // namespace ink::game
