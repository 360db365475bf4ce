#pragma once
// What the bot sees of the game: read through the game's public state only (the game manager's
// status and record, the player's counters and weapon holder, the waves, the screens), never
// changed.

#include <optional>

#include <glm/vec2.hpp>

#include "src/bot/stroke_repertoire.hpp"
#include "src/game/game_manager.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink {
class Engine;
}

namespace ink::game {

class WeaponBuilder;

struct GameView {
  GameManager* manager = nullptr;  // none between scenes
  GameManager::Status status = GameManager::Status::NOT_STARTED;
  int layout = 0;  // the layout id the manager loads for the current record
  int kills = 0;   // the player's counters in this level
  int points = 0;
  float coins = 0.0f;  // the record's coins
  bool holdsWeapon = false;
  bool alive = true;        // the character has not been caught
  bool waveActive = false;  // activated and not yet cleared
  bool enemyNear = false;   // an enemy still standing is on the screen
};

// Looks at the game of the active scene as its screen shows it.
GameView LookAtGame(Engine& engine);

// The band of the screen where a press starts a stroke, and its scale: the weapon builder's
// drawing surface as its drawing camera sees it; none when nothing can be drawn.
std::optional<StrokeSizing> FindDrawingBand(Engine& engine);

// The middle of the button on the screen shown for `screen`, once it can be pressed.
std::optional<glm::vec2> FindScreenButton(UIManager::Screen screen);

}  // namespace ink::game
