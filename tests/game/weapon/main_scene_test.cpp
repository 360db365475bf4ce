// The drawing set-up of the game's own content: the builder's settings are checked at load, the
// drawing surface covers the drawing band of the screen, the game's flow (menu tap, then a
// stroke) draws a weapon, and drawn weapons are sized against the character who holds them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/content/content_library.hpp"
#include "engine/input/script.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "src/game/game_manager.hpp"
#include "src/game/game_setup.hpp"
#include "src/player/player_control.hpp"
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

// The ink budget, the stroke's scale and the split size are fixed; the world is sized around
// them. A stroke of a third of the ink makes a weapon about as wide as the character is tall,
// a short one is thrown alone and a stroke of all the ink makes one that splits into three.
// Weapons are held in the hand at their own size.
TEST_F(MainSceneTest, DrawnWeaponsAreSizedAgainstTheCharacter) {
  constexpr float kSplitHalfSize = 3.7f;
  constexpr float kStepPixels = 8.0f;
  struct Case {
    const char* name;
    int steps;  // pointer moves of kStepPixels to the right, one per frame
    float minInkShare, maxInkShare;
    std::optional<bool> splits;  // none: near the split size, either way as it spins
    float minSpanPerHeight, maxSpanPerHeight;
  };
  for (const Case& c : {Case{"a sixth of the ink", 6, 0.15f, 0.2f, false, 0.4f, 1.0f},
                        Case{"a third of the ink", 11, 0.3f, 0.37f, std::nullopt, 0.7f, 1.8f},
                        Case{"all the ink", 40, 0.99f, 1.1f, true, 2.5f, 6.0f}}) {
    SCOPED_TRACE(c.name);
    Engine run;
    run.SetDataFolder(data.Path().string());
    SetUpGame(run, kContent);
    auto script = ScriptedPointer::FromText("");
    script->Add(30, PointerEvent::Type::Press, {270.0f, 300.0f});  // the menu's tap
    script->Add(32, PointerEvent::Type::Release, {270.0f, 300.0f});
    glm::vec2 at{150.0f, 850.0f};
    script->Add(90, PointerEvent::Type::Press, at);
    for (int i = 1; i <= c.steps; ++i) {
      at.x += kStepPixels;
      script->Add(90 + i, PointerEvent::Type::Move, at);
    }
    script->Add(91 + c.steps, PointerEvent::Type::Release, at);
    run.GetInput().AddSource(script);
    run.LoadSceneNow("Main");
    auto* builder = run.ActiveScene().FindObjectOfType<WeaponBuilder>();
    auto* player = run.ActiveScene().FindObjectOfType<PlayerControl>();
    ASSERT_TRUE(builder && player && player->weaponHolder);
    GameObject* hat = player->GetGameObject().FindDescendant("Hat");
    ASSERT_TRUE(hat && hat->GetComponent<MeshRenderer>());
    float inkShare = -1.0f;
    builder->onStopDrawing.AddListener([&] { inkShare = builder->inkUsed / builder->inkVolume; });
    GameObject* weapon = nullptr;
    builder->onWeaponReadyEvent.AddListener([&](GameObject* w) { weapon = w; });
    run.RunFrames(100 + c.steps);
    ASSERT_NE(weapon, nullptr);
    EXPECT_GE(inkShare, c.minInkShare);
    EXPECT_LE(inkShare, c.maxInkShare);

    // From the feet to the top of the hat.
    const float height = hat->GetComponent<MeshRenderer>()->GetBounds().Max().y -
                         player->GetGameObject().Position().y;
    // The weapon's own size, whichever way it has spun.
    const glm::vec3 size = weapon->GetComponent<MeshFilter>()->mesh->GetBounds().Size();
    const float span = std::max(size.x, size.z);
    EXPECT_GE(span / height, c.minSpanPerHeight) << span << " against " << height;
    EXPECT_LE(span / height, c.maxSpanPerHeight) << span << " against " << height;
    // The throw measures the renderer's world box: check it at every angle of the spin.
    if (c.splits) {
      for (int frame = 0; frame < 18; ++frame) {
        run.RunFrames(1);
        const float halfSize =
            glm::length(weapon->GetComponent<MeshRenderer>()->GetBounds().extents);
        EXPECT_EQ(halfSize > kSplitHalfSize, *c.splits) << halfSize << " at frame " << frame;
      }
    }
    // In the hand: the weapon rides the holder, at its own world size.
    EXPECT_EQ(weapon->Parent(), player->weaponHolder.Get());
    EXPECT_LT(glm::distance(weapon->Position(), player->weaponHolder->Position()), 1e-3f);
    EXPECT_NEAR(weapon->LossyScale().x, 1.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace ink::test
