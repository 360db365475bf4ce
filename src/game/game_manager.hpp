#pragma once
// The game flow of the scene "Main": at start-up it loads the progress record, places the level
// layout and hands its colours, goal and waves to the player, prepares the screens, the hit
// effects and the camera, and shows the menu; StartGame and GameOver begin and end the level.
// The scene is loaded again for every attempt; class-level state lives for the whole run.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/math/color.hpp"
#include "src/game/player_data.hpp"

namespace ink {
class ParticleSystem;
}  // namespace ink

namespace ink::game {

class Inventory;
class ParticleObjectPool;
class PlayerControl;
class RacerCamera;
class UIManager;
class Wave;

class GameManager : public Component {
 public:
  enum class Status { NOT_STARTED = 0, STARTED = 1, FAILED = 2, COMPLETED = 3 };
  INK_NESTED_ENUM_NAMES(Status, "NOT_STARTED", "STARTED", "FAILED", "COMPLETED")

  static inline Ref<GameManager> Instance;
  static inline int totalEnemies = 0;
  static inline int baloonIndex = 0;

  Ref<ink::game::UIManager> ui;
  bool clearAll = false;
  Ref<ParticleSystem> confettiPS;
  std::vector<Ref<ParticleSystem>> targetConfettis;
  Ref<ink::game::PlayerControl> player;
  std::vector<Color> colors;
  std::shared_ptr<Inventory> inventory;
  bool test = false;
  int testLevelId = 0;
  Ref<ParticleObjectPool> particlePoolFx;
  std::vector<Ref<Wave>> waves;  // of the loaded layout; written only by level loading
  Ref<ink::game::RacerCamera> racerCamera;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  static Status status() { return status_; }
  static ink::game::PlayerData& PlayerData() { return playerData_; }
  static ink::game::UIManager* UI();
  static ink::game::PlayerControl* PlayerControl();
  static const std::vector<Color>& BaloonColors();
  static ParticleObjectPool* HitFx();
  static ink::game::RacerCamera* RacerCamera();
  // The save file: the engine's data folder + "/inkforge.dat".
  static std::string filePath();

  static void StartGame();
  static void GameOver(bool success);
  static void PlayConfetti();
  // The next colour of the balloon palette (the index carries on across levels).
  static Color GetRandomColor();
  // The weapon template of the catalogue for a turn; nullptr when the catalogue has none.
  PrefabRef FindWeaponTemplate(int turn) const;

  // Reads the record from the save file (a new one when there is none) and keeps it.
  ink::game::PlayerData Load();
  // Writes the kept record to the save file.
  static void Save();

 private:
  // Places the layout of the current level; false (an error logged, the run asked to end)
  // when the layout cannot be used.
  bool LoadLevel();

  static inline Status status_ = Status::NOT_STARTED;
  static inline ink::game::PlayerData playerData_;
  static inline std::string dataFolder_ = ".";
};

}  // namespace ink::game
