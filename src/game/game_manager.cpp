/*
 * Sets up a run, loads its level and moves the game from NOT_STARTED through STARTED to COMPLETED
 * or FAILED. Awake publishes the Instance through which the accessors reach the interface, player,
 * effects and camera, so they return null or an empty palette before it. Player data is read from
 * the save file at start, changed in memory during play and written back when a level is won. The
 * saved level number selects both the layout and, after a win, the next one.
 */
#include "src/game/game_manager.hpp"

#include <filesystem>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/navigation/nav_mesh_source.hpp"
#include "engine/navigation/navigation_system.hpp"
#include "engine/render/particle_system.hpp"
#include "src/analytics/ga.hpp"
#include "src/camera/racer_camera.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/inventory.hpp"
#include "src/game/level.hpp"
#include "src/game/save_file.hpp"
#include "src/player/player_control.hpp"
#include "src/pools/particle_object_pool.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {

void GameManager::VisitFields(FieldVisitor& v) {
  v("ui", ui);
  v("clearAll", clearAll);
  v("confettiPS", confettiPS);
  v("targetConfettis", targetConfettis);
  v("player", player);
  v("colors", colors);
  v("inventory", inventory);
  v("test", test);
  v("testLevelId", testLevelId, Range{0, 1e6});
  v("particlePoolFx", particlePoolFx);
  v("racerCamera", racerCamera);
}

void GameManager::Awake() {
  GetEngine().Time().targetFrameRate = 60;
  status_ = Status::NOT_STARTED;
  // Set before anything below, because UI, HitFx, RacerCamera and PlayerControl all go through it.
  Instance = this;
  // filePath builds on this folder, so it is needed before the removal and the load.
  dataFolder_ = GetEngine().DataFolder();
  if (clearAll) {
    // With an error code, a save file that is missing or cannot be removed does not throw.
    std::error_code ec;
    std::filesystem::remove(filePath(), ec);
  }
  playerData_ = Load();
  const int level = playerData_.Level();
  // After a failed load a quit has been requested, so screens and camera are left alone.
  if (!LoadLevel()) return;
  if (ink::game::UIManager* screens = UI()) {
    screens->Init();
    // Levels count from 0 in the data and from 1 on screen.
    screens->SetLevel(level + 1);
    screens->RefreshCoins(playerData_.Coins());
  }
  if (ParticleObjectPool* hitFx = HitFx()) hitFx->Init();
  if (ink::game::RacerCamera* camera = RacerCamera())
    camera->SwitchCamera(RacerCamera::CameraType::LAUNCH, true, 0.0f, nullptr);
  if (ink::game::UIManager* screens = UI()) screens->SwitchScreen(UIManager::Screen::MENU_PANEL);
}

bool GameManager::LoadLevel() {
  // Two layouts take turns: saved level 4 loads Level0 and level 5 loads Level1. In test mode
  // testLevelId is used directly, without the remainder.
  const int id = test ? testLevelId : playerData_.Level() % 2;
  const std::string path = "Levels/Level" + std::to_string(id);
  // Without its layout the level cannot be played: the run ends with one line naming it.
  auto fail = [&](const std::string& why) {
    GetEngine().GetLog().Error("level layout \"{}\" cannot be used: {}", path, why);
    GetEngine().RequestQuit(1);
    return false;
  };
  PrefabRef layout;
  try {
    layout = GetEngine().Content().LoadPrefab(path);
  } catch (const ContentError& e) {
    return fail(e.what());
  }
  // Checked on the template before it is placed, so the copy's Level below can be used without a
  // null test.
  if (!layout || !layout->Root().GetComponent<Level>())
    return fail("its root object has no Level component");

  GameObject* copy = GetScene().Instantiate(*layout);
  Level* level = copy->GetComponent<Level>();
  // The walkable ground of the placed layout becomes the scene's navigation mesh before anyone
  // is given a destination on it.
  // A layout whose ground cannot be walked ends the run; the navigation system has named why.
  if (copy->GetComponentInChildren<NavMeshSource>() &&
      !GetScene().GetSystem<NavigationSystem>().BuildFromLayout(*copy)) {
    GetEngine().RequestQuit(1);
    return false;
  }
  // Waves are gathered into references before any Init runs, because Init changes which objects
  // below them are active.
  std::vector<Ref<Wave>> found;
  for (Wave* wave : copy->GetComponentsInChildren<Wave>())
    if (wave->Enabled()) found.emplace_back(wave);

  ink::game::PlayerControl* playerControl = PlayerControl();
  if (playerControl) playerControl->SetHatColor(level->hatColor, level->hatShadedColor);
  totalEnemies = 0;
  for (const Ref<Wave>& wave : found) {
    // The total can be read only after Init, which does the counting.
    wave->Init(level->enemyColor);
    totalEnemies += wave->totalEnemies();
  }
  waves = std::move(found);
  if (playerControl) {
    playerControl->SetTarget(level->target.Get());
    // The player gets the waves once they are initialised and stored in the member list.
    playerControl->RegisterWavesCallbacks(waves);
  }
  return true;
}

ink::game::UIManager* GameManager::UI() {
  return Instance ? Instance->ui.Get() : nullptr;
}

// The return type is written with its namespace because, inside this class, the plain name means
// this function.
ink::game::PlayerControl* GameManager::PlayerControl() {
  return Instance ? Instance->player.Get() : nullptr;
}

const std::vector<Color>& GameManager::BaloonColors() {
  // A static empty list gives the returned reference something that outlives the call.
  static const std::vector<Color> none;
  if (const GameManager* manager = Instance.Get()) return manager->colors;
  return none;
}

ParticleObjectPool* GameManager::HitFx() {
  return Instance ? Instance->particlePoolFx.Get() : nullptr;
}

ink::game::RacerCamera* GameManager::RacerCamera() {
  return Instance ? Instance->racerCamera.Get() : nullptr;
}

std::string GameManager::filePath() {
  return dataFolder_ + "/inkforge.dat";
}

void GameManager::StartGame() {
  // Only the first call starts the level; later ones would initialise the player and report the
  // start again.
  if (status_ != Status::NOT_STARTED) return;
  status_ = Status::STARTED;
  if (ink::game::PlayerControl* p = PlayerControl()) p->Init();
  if (ink::game::RacerCamera* camera = RacerCamera())
    camera->SwitchCamera(RacerCamera::CameraType::MOVE, true, 0.5f, nullptr);
  if (GA::Instance) GA::Instance->OnStageStart(playerData_.Level());
}

void GameManager::GameOver(bool success) {
  if (success) {
    PlayConfetti();
    // Reported before RaiseLevel, so the number is that of the level just played: winning level 3
    // reports 3 and saves 4.
    if (GA::Instance) GA::Instance->OnStageComple(playerData_.Level());
    if (ink::game::PlayerControl* p = PlayerControl()) p->FaceCamera();
    if (ink::game::UIManager* screens = UI())
      screens->SwitchScreen(UIManager::Screen::LEVEL_COMPLETE_PANEL);
    playerData_.RaiseLevel();
    Save();
    status_ = Status::COMPLETED;
    if (ink::game::RacerCamera* camera = RacerCamera())
      camera->SwitchCamera(RacerCamera::CameraType::END, true, 0.5f, nullptr);
  } else {
    if (ink::game::UIManager* screens = UI())
      screens->SwitchScreen(UIManager::Screen::LEVEL_FAILED_PANEL);
    // A failure neither raises the level nor saves, so the same layout comes up again at the next
    // load.
    status_ = Status::FAILED;
    if (GA::Instance) GA::Instance->OnStageFail(playerData_.Level());
  }
}

void GameManager::PlayConfetti() {
  if (Instance && Instance->confettiPS) Instance->confettiPS->Play();
}

Color GameManager::GetRandomColor() {
  // Colours come in palette order, not at random: an index of 4 becomes 5 here, and with three
  // colours 5 % 3 picks the last one. The index moves on even when the palette is empty.
  ++baloonIndex;
  const std::vector<Color>& palette = BaloonColors();
  if (palette.empty()) {
    log::Warning("GetRandomColor: the balloon palette is empty; using white");
    return Color::White();
  }
  return palette[static_cast<size_t>(baloonIndex) % palette.size()];
}

PrefabRef GameManager::FindWeaponTemplate(int turn) const {
  // Follows the same rule as the layouts: odd turns use item 1 and even turns item 0, unless test
  // mode fixes the id. Without an inventory or a matching item the result is null.
  const int id = test ? testLevelId : turn % 2;
  if (!inventory) return nullptr;
  const Item* item = inventory->FindItem(id);
  return item ? item->WeaponTemplate() : nullptr;
}

ink::game::PlayerData GameManager::Load() {
  // Replaces the data in memory, so changes not yet saved are lost.
  playerData_ = ReadSaveFile(filePath());
  return playerData_;
}

void GameManager::Save() {
  WriteSaveFile(filePath(), playerData_);
}

}  // namespace ink::game
