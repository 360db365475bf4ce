// The drawing set-up of the game's own content: the builder's settings are checked at load, the
// drawing surface covers the drawing band of the screen, and the game's flow (menu tap, then a
// stroke) draws a weapon.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_library.hpp"
#include "engine/input/script.hpp"
#include "src/game/game_manager.hpp"
#include "src/game/game_setup.hpp"
#include "src/ui/base_screen.hpp"
#include "src/ui/ui_manager.hpp"
#include "support/temp_folder.hpp"
#include "weapon_test_scene.hpp"

namespace ink::test {

using namespace ink::game;
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(INKFORGE_SOURCE_DIR) / "content";

TEST(WeaponContentTest, InkVolumeMustBeAboveZero) {
  struct Case {
    std::string value;
    bool accepted;
  };
  for (const Case& c : {Case{"0", false}, Case{"-1", false}, Case{"0.5", true}}) {
    SCOPED_TRACE(c.value);
    const TempFolder folder;
    fs::create_directories(folder.Path() / "Scenes");
    std::ofstream(folder.Path() / "Scenes" / "Drawing.json")
        << R"({"objects": [{"name": "Builder", "components": [{"type": "WeaponBuilder",
             "inkVolume": )"
        << c.value << "}]}]}";
    Engine engine;
    SetUpGame(engine, folder.Path());
    if (c.accepted) {
      engine.LoadSceneNow("Drawing");
      auto* builder = engine.ActiveScene().FindObjectOfType<WeaponBuilder>();
      ASSERT_NE(builder, nullptr);
      EXPECT_FLOAT_EQ(builder->inkVolume, std::stof(c.value));
      continue;
    }
    try {
      engine.LoadSceneNow("Drawing");
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      const std::string line = e.what();
      EXPECT_NE(line.find("WeaponBuilder"), std::string::npos) << line;
      EXPECT_NE(line.find("inkVolume"), std::string::npos) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
  }
}

class MainSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetDataFolder(data.Path().string());
    SetUpGame(engine, kContent);
  }
  TempFolder data;
  Engine engine;
};

TEST_F(MainSceneTest, DrawingSurfaceCoversTheDrawingBand) {
  engine.LoadSceneNow("Main");
  auto* builder = engine.ActiveScene().FindObjectOfType<WeaponBuilder>();
  ASSERT_NE(builder, nullptr);
  ASSERT_TRUE(builder->camera);
  ASSERT_TRUE(builder->lineRendererTemplate);
  ASSERT_TRUE(builder->splineTemplate);
  ASSERT_TRUE(builder->inkSlider);
  // Pixels from the top left at the reference resolution 540 x 960.
  for (float y = 640.0f; y <= 900.0f; y += 20.0f)
    for (float x = 60.0f; x <= 480.0f; x += 20.0f)
      ASSERT_TRUE(builder->HitOnDrawPanel({x, y})) << x << ", " << y;
  EXPECT_FALSE(builder->HitOnDrawPanel({270.0f, 300.0f})) << "the upper screen is for playing";
}

TEST_F(MainSceneTest, DoneButtonShowsThePlayScreenAndHidesTheSurface) {
  engine.LoadSceneNow("Main");
  engine.RunFrames(1);
  auto* builder = engine.ActiveScene().FindObjectOfType<WeaponBuilder>();
  ASSERT_NE(builder, nullptr);
  UIManager* ui = GameManager::UI();
  ASSERT_NE(ui, nullptr);
  BaseScreen* play = ui->FindByScreen(UIManager::Screen::GAME_PLAY_PANEL);
  BaseScreen* menu = ui->FindByScreen(UIManager::Screen::MENU_PANEL);
  ASSERT_TRUE(play && menu && builder->drawPlane);
  ASSERT_TRUE(menu->GetGameObject().ActiveSelf());
  ASSERT_FALSE(play->GetGameObject().ActiveSelf());
  builder->OnClickDone();
  EXPECT_TRUE(play->GetGameObject().ActiveSelf());
  EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
  EXPECT_FALSE(builder->drawPlane->ActiveSelf());
  EXPECT_TRUE(builder->weapons.empty());
  EXPECT_TRUE(builder->drawLineRenderers.empty());
}

TEST_F(MainSceneTest, MenuTapThenAStrokeDrawsAWeapon) {
  struct Case {
    std::string script;
    int stops;
    int weapons;
  };
  for (const Case& c : {Case{"draw_weapon.jsonl", 1, 1}, Case{"draw_short_stroke.jsonl", 0, 0}}) {
    SCOPED_TRACE(c.script);
    Engine run;
    run.SetDataFolder(data.Path().string());
    SetUpGame(run, kContent);
    run.GetInput().AddSource(ScriptedPointer::FromFile(
        (fs::path(INKFORGE_SOURCE_DIR) / "tests" / "e2e" / c.script).string()));
    run.LoadSceneNow("Main");
    auto* builder = run.ActiveScene().FindObjectOfType<WeaponBuilder>();
    ASSERT_NE(builder, nullptr);
    int starts = 0, stops = 0;
    std::vector<long long> ready;
    long long stopFrame = -1;
    builder->onStartDrawing.AddListener([&] { ++starts; });
    builder->onStopDrawing.AddListener([&] {
      ++stops;
      stopFrame = run.Time().frameCount;
    });
    builder->onWeaponReadyEvent.AddListener(
        [&](GameObject*) { ready.push_back(run.Time().frameCount); });
    run.RunFrames(200);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, c.stops);
    ASSERT_EQ(static_cast<int>(ready.size()), c.weapons);
    if (c.weapons) {
      EXPECT_EQ(ready.front() - stopFrame, 6);
    }
  }
}

}  // namespace
}  // namespace ink::test
