/*
 * Gives an engine the game's component classes, its content library and its service settings.
 * SetUpGame drives the sequence: it fills the engine's registry, builds the library with its
 * loaders, takes the service settings from that library and finally passes the library to the
 * engine. The registration functions touch only the registry they are given, so they can also be
 * run without a content folder.
 */
#include "src/game/game_setup.hpp"

#include "engine/animation/animation_components.hpp"
#include "engine/canvas/canvas_components.hpp"
#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/geometry/geometry_components.hpp"
#include "engine/navigation/navigation_components.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_components.hpp"
#include "src/analytics/fb_analytics.hpp"
#include "src/analytics/ga.hpp"
#include "src/analytics/services.hpp"
#include "src/camera/racer_camera.hpp"
#include "src/camera/rotate_around_it.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/row.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/game_manager.hpp"
#include "src/game/inventory.hpp"
#include "src/game/level.hpp"
#include "src/player/player_components.hpp"
#include "src/pools/default_object_pool.hpp"
#include "src/pools/destroy_after.hpp"
#include "src/pools/particle_object_pool.hpp"
#include "src/pools/pooled_particle.hpp"
#include "src/ui/game_panel.hpp"
#include "src/ui/level_complete_panel.hpp"
#include "src/ui/level_failed_panel.hpp"
#include "src/ui/menu_panel.hpp"
#include "src/ui/plus_one.hpp"
#include "src/ui/ui_manager.hpp"
#include "src/weapon/weapon_components.hpp"

namespace ink::game {

namespace {

// Adds the game's own classes, apart from the weapon and player ones, which have their own
// functions. The strings are the names content uses and are independent of the C++ identifiers:
// after renaming a class or method, change the type or pointer here and keep the string, or
// content that uses the old name no longer matches. Operation ties such a name to one method of
// the class just added.
void RegisterGameComponents(ComponentRegistry& registry) {
  // game/
  registry.Add<GameManager>("GameManager");
  registry.Add<Level>("Level");
  // enemies/
  registry.Add<Wave>("Wave")
      .Operation("ShowWave", &Wave::ShowWave)
      .Operation("ActivateAllEnemies", &Wave::ActivateAllEnemies);
  registry.Add<Row>("Row");
  registry.Add<FollowPlayer>("FollowPlayer")
      .Operation("Activate", &FollowPlayer::Activate)
      .Operation("Stop", &FollowPlayer::Stop)
      .Operation("AddID", &FollowPlayer::AddID)
      .Operation("PopBaloon", &FollowPlayer::PopBaloon)
      .Operation("Kill", &FollowPlayer::Kill)
      .Operation("ResetMap", &FollowPlayer::ResetMap);
  // camera/
  registry.Add<RacerCamera>("RacerCamera");
  registry.Add<RotateAroundIt>("RotateAroundIt");
  // ui/
  registry.Add<UIManager>("UIManager")
      .Operation("SetLevel", &UIManager::SetLevel)
      .Operation("RefreshCoins", &UIManager::RefreshCoins)
      .Operation("UpdatePoints", &UIManager::UpdatePoints)
      .Operation("SetCompliment", &UIManager::SetCompliment)
      .Operation("SetTapTxt", &UIManager::SetTapTxt)
      .Operation("SetTutorialTxt", &UIManager::SetTutorialTxt)
      .Operation("SetLevelCompleteTxt", &UIManager::SetLevelCompleteTxt)
      .Operation("UpdateProgress", &UIManager::UpdateProgress)
      .Operation("EnableCrossHair", &UIManager::EnableCrossHair)
      .Operation("EnablePointMarker", &UIManager::EnablePointMarker)
      .Operation("EnableTapTxt", &UIManager::EnableTapTxt)
      .Operation("EnableTutorialTxt", &UIManager::EnableTutorialTxt)
      .Operation("EnableHandCursor", &UIManager::EnableHandCursor)
      .Operation("EnableProgress", &UIManager::EnableProgress)
      .Operation("EnableRule", &UIManager::EnableRule)
      .Operation("AnimateHandCursor", &UIManager::AnimateHandCursor)
      .Operation("PlayReward", &UIManager::PlayReward);
  registry.Add<PlusOne>("PlusOne").Operation("ShowValue", &PlusOne::ShowValue);
  registry.Add<MenuPanel>("MenuPanel");
  registry.Add<GamePanel>("GamePanel");
  registry.Add<LevelCompletePanel>("LevelCompletePanel");
  registry.Add<LevelFailedPanel>("LevelFailedPanel");
  // pools/
  registry.Add<DefaultObjectPool>("DefaultObjectPool");
  registry.Add<ParticleObjectPool>("ParticleObjectPool");
  registry.Add<PooledParticle>("PooledParticle");
  registry.Add<DestroyAfter>("DestroyAfter");
  // analytics/
  registry.Add<GA>("GA");
  registry.Add<FBAnalytics>("FBAnalytics");
}

}  // namespace

// Engine classes come first, then the game's in three groups. A new game component has to be added
// in one of those groups, otherwise content cannot name it.
void RegisterAllComponents(ComponentRegistry& registry) {
  RegisterPhysicsComponents(registry);
  RegisterNavigationComponents(registry);
  RegisterRenderComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterCanvasComponents(registry);
  RegisterGeometryComponents(registry);
  RegisterGameComponents(registry);
  RegisterWeaponComponents(registry);
  RegisterPlayerComponents(registry);
}

// Each loader is registered under the C++ type it produces, so a new kind of resource needs its
// own line here. The caller owns the library until it is handed on.
std::unique_ptr<ContentLibrary> MakeContentLibrary(const std::filesystem::path& root,
                                                   Engine& engine) {
  auto content = std::make_unique<ContentLibrary>(root, engine);
  content->AddResourceLoader<Material>(LoadMaterialResource);
  content->AddResourceLoader<Mesh>(LoadMeshResource);
  // Inventory::Read returns a shared_ptr, the same form in which GameManager holds its catalogue.
  content->AddResourceLoader<Inventory>(Inventory::Read);
  AddAnimationLoaders(*content);
  return content;
}

// If building the library throws, the classes are already registered, but the service settings and
// the engine's content have not been touched by this call. The returned reference does not own the
// library.
ContentLibrary& SetUpGame(Engine& engine, const std::filesystem::path& root) {
  RegisterAllComponents(engine.Registry());
  auto content = MakeContentLibrary(root, engine);
  // Taken before the move below, which leaves the local pointer null. Moving a unique_ptr does not
  // move the object it points to, so the reference stays good for the return.
  ContentLibrary& ref = *content;
  engine.GetSystem<GameServices>().settings = ServiceSettings::FromSettings(ref.Settings());
  engine.SetContent(std::move(content));
  return ref;
}

}  // namespace ink::game
