#pragma once
// The player's switches for the whole run: read from the data folder once, handed to the sound
// and the vibration, and written back when they change or the app goes to the background.

#include "src/game/settings_file.hpp"

namespace ink {
class Engine;
}

namespace ink::game {

class Settings {
 public:
  // The switches of `engine`'s data folder, read on first use, and applied to its audio and
  // haptics.
  static const GameSettings& Current(Engine& engine);
  // Changes, applies and writes them.
  static void Change(Engine& engine, const GameSettings& settings);
  static void Save(Engine& engine);

 private:
  static void Apply(Engine& engine);
};

}  // namespace ink::game
