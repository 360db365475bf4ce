// The game flow on the real content: start-up, layout choice, test mode, clearing the record,
// starting, winning and losing, and what is saved and reported on the way.

#include <gtest/gtest.h>

#include "engine/canvas/button.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "game/support/game_fixture.hpp"
#include "src/analytics/services.hpp"
#include "src/camera/racer_camera.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/game_manager.hpp"
#include "src/game/inventory.hpp"
#include "src/game/level.hpp"
#include "src/game/save_file.hpp"
#include "src/player/player_control.hpp"
#include "src/ui/base_screen.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {
namespace {

using Screen = UIManager::Screen;
using Status = GameManager::Status;
using test::GameRun;

// Puts a record in place for the next scene load to read, so call it before LoadSceneNow. Fields
// other than level and coins keep their defaults. A failed assertion here returns only from this
// helper; the calling test goes on.
void StoreLevel(GameRun& run, int level, float coins = 0) {
  PlayerData d;
  d.Level() = level;
  d.Coins() = coins;
  ASSERT_TRUE(WriteSaveFile(run.SaveFilePath(), d));
}

// Returns null when the scene holds no layout, so callers that dereference it count on a
// successful load.
Level* PlacedLayout(GameRun& run) {
  return run.engine.ActiveScene().FindObjectOfType<Level>();
}

// The fallback text turns a missing layout into a readable mismatch instead of a crash.
std::string PlacedLayoutName(GameRun& run) {
  Level* level = PlacedLayout(run);
  return level ? level->GetGameObject().Name() : "(none)";
}

// The panels that are shown (active), by their screen values.
std::vector<Screen> ShownScreens() {
  // The result follows the order of the UI's own list. Comparing it with a one-element vector
  // proves both that the panel is shown and that no other is.
  std::vector<Screen> shown;
  for (const auto& panel : GameManager::UI()->screens)
    if (panel->GetGameObject().ActiveSelf()) shown.push_back(panel->Screen());
  return shown;
}

glm::vec3 CameraLocalPosition(GameRun& run) {
  return Camera::Main(run.engine)->GetGameObject().LocalPosition();
}

// The first location of the wanted type wins. When there is none the result is NaN, which equals
// no number, so a missing location does not pass for a camera position.
glm::vec3 LocationOf(RacerCamera::CameraType type) {
  for (const auto& l : GameManager::RacerCamera()->cameraLocations)
    if (l.cameraType == type) return l.position;
  return glm::vec3(NAN);
}

// Counts enemies in the layout's prefab and not in the placed scene, which gives the tests a
// figure independent of what the game manager added up. Without an argument the search leaves out
// inactive objects.
int EnemiesIn(const std::string& layoutPath, GameRun& run) {
  return static_cast<int>(run.engine.Content()
                              .LoadPrefab(layoutPath)
                              ->Root()
                              .GetComponentsInChildren<FollowPlayer>()
                              .size());
}

// With no save file the record equals a default one: zero levels won. The screens show that number
// plus one, hence "LEVEL 1" with progress from 1 to 2.
TEST(GameManager, FirstRunShowsTheMenuOnLayoutZeroAndWritesNothing) {
  GameRun run;
  run.engine.LoadSceneNow("Main");
  run.engine.Frame();

  EXPECT_FALSE(run.engine.QuitRequested());
  EXPECT_EQ(run.engine.Time().targetFrameRate, 60);
  EXPECT_EQ(GameManager::status(), Status::NOT_STARTED);
  EXPECT_EQ(GameManager::PlayerData(), PlayerData());
  EXPECT_EQ(PlacedLayoutName(run), "Level0");
  UIManager* ui = GameManager::UI();
  EXPECT_EQ(ui->levelTxt->text, "LEVEL 1");
  EXPECT_EQ(ui->fromLvlTxt->text, "1");
  EXPECT_EQ(ui->toLvlTxt->text, "2");
  EXPECT_EQ(ui->coinsTxt->text, "0000");
  EXPECT_EQ(ShownScreens(), std::vector<Screen>{Screen::MENU_PANEL});
  EXPECT_TRUE(Approximately(CameraLocalPosition(run), LocationOf(RacerCamera::CameraType::LAUNCH)));
  // Start-up must leave the data folder untouched: no save file and no analytics file until
  // something worth recording happens.
  EXPECT_TRUE(std::filesystem::is_empty(run.data.Path()));
}

// The folder must be set before the scene loads, since the path is worked out from it then. Two
// trailing separators are given, and exactly one may remain before the file name.
TEST(GameManager, TheSaveFileSitsDirectlyInTheDataFolderEvenWhenItEndsWithASeparator) {
  GameRun run;
  run.engine.SetDataFolder(run.data.Path().string() + "//");
  run.engine.LoadSceneNow("Main");
  EXPECT_EQ(GameManager::filePath(), run.data.Path().string() + "/inkforge.dat");
}

// An odd count of won levels gives Level1 and an even one Level0. A stored 5 therefore plays
// Level1 while the label reads LEVEL 6.
TEST(GameManager, LayoutFollowsTheParityOfTheLevelsWon) {
  const struct {
    int stored;
    const char* layout;
    const char* shown;
  } cases[] = {{1, "Level1", "LEVEL 2"}, {2, "Level0", "LEVEL 3"}, {5, "Level1", "LEVEL 6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    GameRun run;
    StoreLevel(run, c.stored, 7);
    run.engine.LoadSceneNow("Main");
    EXPECT_EQ(PlacedLayoutName(run), c.layout);
    EXPECT_EQ(GameManager::UI()->levelTxt->text, c.shown);
    EXPECT_EQ(GameManager::UI()->coinsTxt->text, "0007");
  }
}

// The platform colour is written to the material that renderers share, while the hat gets an
// instance of its own. Writing the hat colour to the shared material would tint whatever else uses
// that resource.
TEST(GameManager, LayoutColoursGoToTheSharedPlatformMaterialAndTheHatsOwnMaterial) {
  GameRun run;
  run.engine.LoadSceneNow("Main");
  Level* level = PlacedLayout(run);
  auto* platform = level->platform->GetComponent<MeshRenderer>();
  EXPECT_EQ(platform->sharedMaterial->GetColor("_BaseColor"), level->platformColor);
  auto* hat = GameManager::PlayerControl()->hat.Get();
  EXPECT_EQ(hat->material()->GetColor("_Color"), level->hatColor);
  EXPECT_EQ(hat->material()->GetColor("_ColorDim"), level->hatShadedColor);
  // The hat's material resource, shared with anything else that uses it, keeps its colour.
  auto hatResource = std::static_pointer_cast<Material>(
      run.engine.Content().LoadResource(typeid(Material), "Materials/Hat"));
  EXPECT_NE(hatResource->GetColor("_Color"), level->hatColor);
}

// A copy of the real content with extra layouts, for test mode and bad layouts.
struct ContentCopy {
  // The folder has to outlive the engine that reads from it, so tests declare the content copy
  // before the GameRun.
  test::TempFolder folder;
  ContentCopy() {
    std::filesystem::copy(test::RealContent(), folder.Path(),
                          std::filesystem::copy_options::recursive);
  }
  void Add(const std::string& file, const std::string& text) {
    test::WriteText(folder.Path() / file, text);
  }
};

// A stored level of 2 would choose Level0, so finding Level5 shows that the test setting won. The
// label still follows the record: 2 + 1 = 3.
TEST(GameManager, TestModeLoadsTheTestLayoutWhateverTheStoredLevel) {
  ContentCopy content;
  Json layout = Json::parse(test::ReadText(content.folder.Path() / "Levels/Level1.json"));
  // The copy gets a name of its own, otherwise it could not be told from the original Level1 once
  // placed.
  layout["name"] = "Level5";
  content.Add("Levels/Level5.json", layout.dump());
  GameRun run(content.folder.Path());
  StoreLevel(run, 2);
  // Field overrides must be added before the scene loads, because start-up already acts on these
  // values.
  run.content->AddFieldOverride("GameManager", "test", true);
  run.content->AddFieldOverride("GameManager", "testLevelId", 5);
  run.engine.LoadSceneNow("Main");
  EXPECT_EQ(PlacedLayoutName(run), "Level5");
  EXPECT_EQ(GameManager::UI()->levelTxt->text, "LEVEL 3");
}

// The four ids fail at different stages: 5 has no file, 6 is valid but holds no Level component, 7
// is an array instead of an object, and 8 is broken JSON. Each must end the same way.
TEST(GameManager, AnUnusableLayoutEndsTheRunWithOneErrorNamingIt) {
  ContentCopy content;
  content.Add("Levels/Level6.json", R"({"name":"NoLevelHere"})");
  content.Add("Levels/Level7.json", R"([1, 2, 3])");
  content.Add("Levels/Level8.json", R"({"name": )");
  for (int id : {5, 6, 7, 8}) {
    SCOPED_TRACE(id);
    GameRun run(content.folder.Path());
    run.content->AddFieldOverride("GameManager", "test", true);
    run.content->AddFieldOverride("GameManager", "testLevelId", id);
    LogCapture capture(run.engine.GetLog());
    run.engine.GetLog().SetQuiet(true);
    run.engine.LoadSceneNow("Main");
    // This must stop the test on failure, since the next lines read the first log entry.
    ASSERT_EQ(capture.Lines().size(), 1u);
    // Searching backwards from position 0 can only match at the start of the line, so this checks
    // the prefix.
    EXPECT_EQ(capture.Lines()[0].rfind("[error] ", 0), 0u) << capture.Lines()[0];
    EXPECT_EQ(capture.Count("\"Levels/Level" + std::to_string(id) + "\""), 1) << capture.Lines()[0];
    EXPECT_TRUE(run.engine.QuitRequested());
    EXPECT_EQ(run.engine.ExitCode(), 1);
  }
}

// Only the waves that are active in the placed layout take part: an inactive one is neither
// counted, nor prepared, nor kept.
TEST(GameManager, InactiveWavesOfTheLayoutAreLeftOut) {
  ContentCopy content;
  Json layout = Json::parse(test::ReadText(content.folder.Path() / "Levels/Level0.json"));
  // A reference into the layout, so the wave appended to it later is part of what gets written to
  // the file.
  Json& children = layout["children"];
  Json away;
  for (const Json& child : children)
    if (child["name"] == "Wave1") away = child;
  ASSERT_TRUE(away.is_object());
  away["name"] = "WaveAway";
  away["active"] = false;
  // Its enemies get ids of their own; they point at themselves as their skins.
  for (Json& row : away["children"])
    for (Json& enemy : row["children"]) {
      enemy["id"] = enemy["id"].get<std::string>() + "-away";
      if (!enemy.contains("components")) continue;
      for (Json& component : enemy["components"])
        if (component.contains("skin")) component["skin"] = "#" + enemy["id"].get<std::string>();
    }
  // The copy is appended only after the loop over the children has ended, since growing the array
  // during that loop could invalidate its iterators.
  children.push_back(away);
  layout["name"] = "Level5";
  content.Add("Levels/Level5.json", layout.dump());

  GameRun run(content.folder.Path());
  run.content->AddFieldOverride("GameManager", "test", true);
  run.content->AddFieldOverride("GameManager", "testLevelId", 5);
  run.engine.LoadSceneNow("Main");
  ASSERT_EQ(PlacedLayoutName(run), "Level5");
  // The expected count comes from the unchanged Level0. The new layout is that one plus the
  // inactive wave, so the active waves must be equally many.
  const size_t placed = run.engine.Content()
                            .LoadPrefab("Levels/Level0")
                            ->Root()
                            .GetComponentsInChildren<Wave>()
                            .size();
  ASSERT_EQ(GameManager::Instance->waves.size(), placed);
  for (const Ref<Wave>& wave : GameManager::Instance->waves)
    EXPECT_NE(wave->GetGameObject().Name(), "WaveAway");
  EXPECT_EQ(GameManager::totalEnemies, EnemiesIn("Levels/Level0", run));
  // The inactive wave was not prepared: preparing hides a wave's enemies until it activates.
  GameObject* waveAway = nullptr;
  // The wave was added directly under the layout, so looking through the immediate children is
  // enough, and unlike a component search this does not skip inactive objects.
  for (const auto& child : PlacedLayout(run)->GetGameObject().Children())
    if (child->Name() == "WaveAway") waveAway = child.get();
  ASSERT_NE(waveAway, nullptr);
  // The argument includes inactive objects, needed because the whole wave is switched off.
  // ActiveSelf reads each enemy's own flag, which an inactive parent does not change.
  for (FollowPlayer* enemy : waveAway->GetComponentsInChildren<FollowPlayer>(true))
    EXPECT_TRUE(enemy->GetGameObject().ActiveSelf()) << enemy->GetGameObject().Name();
}

// The stored level 1 would choose Level1. Getting Level0 and a default record shows that the file
// was gone before it was read, not merely deleted afterwards.
TEST(GameManager, ClearAllDeletesTheSaveFileBeforeLoading) {
  GameRun run;
  StoreLevel(run, 1, 30);
  run.content->AddFieldOverride("GameManager", "clearAll", true);
  run.engine.LoadSceneNow("Main");
  EXPECT_FALSE(std::filesystem::exists(run.SaveFilePath()));
  EXPECT_EQ(GameManager::PlayerData(), PlayerData());
  EXPECT_EQ(PlacedLayoutName(run), "Level0");
}

TEST(GameManager, TheFirstTouchStartsTheGameOnceAndGlidesTheCamera) {
  GameRun run;
  run.engine.LoadSceneNow("Main");
  // Half a second on the menu gives the character time to move if it were going to, so the later
  // check of its waiting position means something.
  run.engine.RunFrames(30);
  GameObject& character = GameManager::PlayerControl()->GetGameObject();
  const glm::vec3 waiting = character.Position();
  run.Tap();
  EXPECT_EQ(GameManager::status(), Status::STARTED);
  EXPECT_EQ(ShownScreens(), std::vector<Screen>{Screen::GAME_PLAY_PANEL});

  // A direct second call and another tap both come after the game has started. Neither may send a
  // second start event, which the comparison of the whole analytics file confirms.
  GameManager::StartGame();
  run.Tap();
  run.engine.RunFrames(40);  // the 0.5 s glide is over
  EXPECT_EQ(GameManager::status(), Status::STARTED);
  EXPECT_EQ(test::ReadLines(run.AnalyticsPath()),
            std::vector<std::string>{R"({"status":"start","progression":["0.1.0","00000"]})"});
  EXPECT_TRUE(Approximately(CameraLocalPosition(run), LocationOf(RacerCamera::CameraType::MOVE)));
  // The character stood still on the menu and walks toward the goal once play has started.
  EXPECT_LT(glm::length(waiting), 0.01f);
  EXPECT_GT(character.Position().z, waiting.z + 1.0f);
}

// Notes which screens were shown at the moment each progression event went out.
struct ScreensAtEachEvent final : AnalyticsService {
  // The results live in the test and not in the service, which is handed over to the engine. The
  // test can still read them after giving the service away.
  std::vector<std::vector<Screen>>* shown;
  bool started = false;
  explicit ScreensAtEachEvent(std::vector<std::vector<Screen>>* out) : shown(out) {}
  // The service counts as initialized only once this has been called.
  void Initialize(const ServiceSettings&) override { started = true; }
  bool IsInitialized() const override { return started; }
  void SendProgression(const ProgressionEvent&) override { shown->push_back(ShownScreens()); }
};

TEST(GameManager, TheMenuTouchShowsThePlayScreenBeforeTheLevelStarts) {
  GameRun run;
  std::vector<std::vector<Screen>> shownAtStart;
  // The replacement goes in before the scene loads, so the first start event already reaches it.
  run.engine.GetSystem<GameServices>().SetAnalytics(
      std::make_unique<ScreensAtEachEvent>(&shownAtStart));
  run.engine.LoadSceneNow("Main");
  run.Tap();
  ASSERT_EQ(shownAtStart.size(), 1u);
  // The event goes out while the level is being started. Seeing only the play panel at that moment
  // proves the panels were switched earlier, not later in the same tap.
  EXPECT_EQ(shownAtStart[0], std::vector<Screen>{Screen::GAME_PLAY_PANEL});
}

// The stored level 4 becomes 5 in the file, but both events carry 00004, the level that was
// actually played. Reporting after the raise without keeping the old number would break the
// pairing of start and complete.
TEST(GameManager, WinningSavesTheRaisedLevelAndReportsTheOldOne) {
  GameRun run;
  StoreLevel(run, 4);
  run.engine.LoadSceneNow("Main");
  run.Tap();
  GameManager::GameOver(true);
  EXPECT_EQ(GameManager::status(), Status::COMPLETED);
  EXPECT_EQ(ShownScreens(), std::vector<Screen>{Screen::LEVEL_COMPLETE_PANEL});
  EXPECT_TRUE(GameManager::Instance->confettiPS->IsPlaying());
  EXPECT_EQ(ReadSaveFile(run.SaveFilePath()).Level(), 5);
  EXPECT_EQ(test::ReadLines(run.AnalyticsPath()),
            (std::vector<std::string>{
                R"({"status":"start","progression":["0.1.0","00004"]})",
                R"({"status":"complete","progression":["0.1.0","00004"],"score":100})"}));
  // The camera needs its glide time before it can be compared with the end location.
  run.engine.RunFrames(40);
  EXPECT_TRUE(Approximately(CameraLocalPosition(run), LocationOf(RacerCamera::CameraType::END)));
}

// The count of won levels stops at the last one the screens can show rather than wrap around to
// a negative level that no layout answers.
TEST(GameManager, AWinAtTheLastCountableLevelKeepsTheCount) {
  // One step below the limit the win still counts and reaches the limit; at the limit the number
  // stays put. Both runs therefore end with the same stored level.
  for (const int stored : {PlayerData::kMaxLevel - 1, PlayerData::kMaxLevel}) {
    SCOPED_TRACE(stored);
    GameRun run;
    StoreLevel(run, stored);
    run.engine.LoadSceneNow("Main");
    run.Tap();
    GameManager::GameOver(true);
    EXPECT_EQ(ReadSaveFile(run.SaveFilePath()).Level(), PlayerData::kMaxLevel);
    // The won scene reloads and plays on with the stored count.
    run.engine.LoadSceneNow("Main");
    run.engine.Frame();
    EXPECT_EQ(GameManager::PlayerData().Level(), PlayerData::kMaxLevel);
    // The layout still follows parity at the limit, so the expectation is computed from the
    // constant instead of being written out.
    EXPECT_EQ(PlacedLayoutName(run), PlayerData::kMaxLevel % 2 == 0 ? "Level0" : "Level1");
  }
}

TEST(GameManager, LosingSavesNothingAndRetryStartsTheSameLevelWithTheStoredCoins) {
  GameRun run;
  StoreLevel(run, 2, 3);
  const std::string before = test::ReadText(run.SaveFilePath());
  run.engine.LoadSceneNow("Main");
  run.Tap();
  // This changes only the record in memory, from 3 to 8 coins. The file keeps 3, which is what the
  // retry must bring back.
  GameManager::PlayerData().Coins() += 5;  // coins picked up during the level
  GameManager::GameOver(false);
  EXPECT_EQ(GameManager::status(), Status::FAILED);
  EXPECT_EQ(ShownScreens(), std::vector<Screen>{Screen::LEVEL_FAILED_PANEL});
  // The whole text is compared, so even a rewrite that changed an unrelated field would be
  // noticed.
  EXPECT_EQ(test::ReadText(run.SaveFilePath()), before);
  EXPECT_EQ(test::ReadLines(run.AnalyticsPath()).back(),
            R"({"status":"fail","progression":["0.1.0","00002"],"score":0})");

  // The button's click event is invoked directly, without a touch at its position. The scene is
  // loaded again by the time the next frame ends, so the checks wait for that frame.
  GameManager::UI()
      ->FindByScreen(Screen::LEVEL_FAILED_PANEL)
      ->GetGameObject()
      .GetComponentInChildren<Button>()
      ->onClick.Invoke();
  run.engine.Frame();
  EXPECT_EQ(GameManager::status(), Status::NOT_STARTED);
  EXPECT_EQ(GameManager::PlayerData().Level(), 2);
  EXPECT_EQ(GameManager::PlayerData().Coins(), 3.0f);
  EXPECT_EQ(GameManager::UI()->coinsTxt->text, "0003");
}

// The total is static and outlives a scene, so it must start afresh with each layout. Four wins
// pass through both layouts twice, where a running sum would show up from the second level on.
TEST(GameManager, EnemyTotalCoversOnlyTheCurrentLayoutOverSeveralWins) {
  GameRun run;
  // Indexed by the parity of the levels won, in the same way the game picks its layout.
  const int enemies[2] = {EnemiesIn("Levels/Level0", run), EnemiesIn("Levels/Level1", run)};
  ASSERT_NE(enemies[0], enemies[1]);  // otherwise a sum over levels could pass unnoticed
  run.engine.LoadSceneNow("Main");
  // Holding the pointer keeps this material alive while scenes are replaced, so each round
  // inspects the same object.
  std::shared_ptr<Material> platformMaterial =
      PlacedLayout(run)->platform->GetComponent<MeshRenderer>()->sharedMaterial;
  for (int won = 0; won < 4; ++won) {
    SCOPED_TRACE(won);
    EXPECT_EQ(GameManager::totalEnemies, enemies[won % 2]);
    int inWaves = 0;
    for (const Ref<Wave>& wave : GameManager::Instance->waves) inWaves += wave->totalEnemies();
    EXPECT_EQ(inWaves, enemies[won % 2]);
    // Both layouts use one platform material; the one placed last gives it its colour.
    EXPECT_EQ(platformMaterial->GetColor("_BaseColor"), PlacedLayout(run)->platformColor);
    run.Tap();
    GameManager::GameOver(true);
    // The complete panel's button leads on to the next level. The frame after it lets the new
    // scene come up before the next round checks it.
    GameManager::UI()
        ->FindByScreen(Screen::LEVEL_COMPLETE_PANEL)
        ->GetGameObject()
        .GetComponentInChildren<Button>()
        ->onClick.Invoke();
    run.engine.Frame();
  }
  EXPECT_EQ(ReadSaveFile(run.SaveFilePath()).Level(), 4);
}

// The index moves on before it is used and wraps at the end of the palette. From 0 it yields
// entries 1, 2 and then 0, which are b, c and a.
TEST(GameManager, RandomColoursWalkThePaletteFromIndexOneAndEmptyGivesWhite) {
  GameRun run;
  run.engine.LoadSceneNow("Main");
  const Color a{1, 0, 0}, b{0, 1, 0}, c{0, 0, 1};
  GameManager::Instance->colors = {a, b, c};
  // The index is static and may hold a value from earlier use, so it is set to a known start.
  GameManager::baloonIndex = 0;
  EXPECT_EQ(GameManager::GetRandomColor(), b);
  EXPECT_EQ(GameManager::GetRandomColor(), c);
  EXPECT_EQ(GameManager::GetRandomColor(), a);
  GameManager::Instance->colors.clear();
  // This switch belongs to the global log, not to one run's engine, so it must be turned back or
  // later tests would stay quiet too.
  log::SetQuiet(true);
  LogCapture capture;
  EXPECT_EQ(GameManager::GetRandomColor(), Color::White());
  log::SetQuiet(false);
  EXPECT_EQ(capture.Count("[warning] GetRandomColor"), 1);
}

// In normal play turns 4 and 5 lead to items 0 and 1. In test mode the turn is ignored and
// testLevelId is taken as the item id, so turn 4 gives W7. An id without an item gives null, which
// callers must expect.
TEST(GameManager, WeaponTemplateComesFromTheTurnOrTheTestId) {
  GameRun run;
  run.engine.LoadSceneNow("Main");
  GameManager& manager = *GameManager::Instance;
  auto inventory = std::make_shared<Inventory>();
  // Each template is a bare object outside any scene. Its path equals its name, which is how the
  // checks below recognise it.
  auto prefab = [](const char* name) {
    return std::make_shared<const Prefab>(name, std::make_shared<GameObject>(name));
  };
  inventory->items = {{.id = 0, .weaponTemplate = prefab("W0"), .reference = ""},
                      {.id = 1, .weaponTemplate = prefab("W1"), .reference = ""},
                      {.id = 7, .weaponTemplate = prefab("W7"), .reference = ""}};
  // Replaces the catalogue from the real content, so the expected ids do not depend on it.
  manager.inventory = inventory;
  EXPECT_EQ(manager.FindWeaponTemplate(4)->Path(), "W0");
  EXPECT_EQ(manager.FindWeaponTemplate(5)->Path(), "W1");
  manager.test = true;
  manager.testLevelId = 7;
  EXPECT_EQ(manager.FindWeaponTemplate(4)->Path(), "W7");
  manager.testLevelId = 9;
  EXPECT_EQ(manager.FindWeaponTemplate(4), nullptr);
}

}  // namespace
}  // namespace ink::game
