// The heads-up display of the Main scene, drawn headless at phone sizes: on the menu, in play
// and on both end screens every element lies inside the screen, no two overlap, no text is
// clipped by its box, and the picture matches the kept layout pictures in tests/e2e/layout
// element by element (by average colour, not pixel for pixel).

#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/canvas.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/render/detail/text_layout.hpp"
#include "engine/render/gl_leak_scope.hpp"
#include "engine/render/graphics.hpp"
#include "game/support/game_fixture.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/player_control.hpp"
#include "src/ui/base_screen.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::e2e {
namespace {

namespace fs = std::filesystem;
using game::GameManager;
using game::UIManager;
using Screen = UIManager::Screen;

fs::path KeptPicture(const std::string& name) {
  return fs::path(INKFORGE_SOURCE_DIR) / "tests/e2e/layout" / (name + ".png");
}

struct Placed {
  std::string name;
  Rect rect;
};

Rect Union(const Rect& a, const Rect& b) {
  if (a.size.x <= 0 && a.size.y <= 0) return b;
  const glm::vec2 lo = glm::min(a.min, b.min), hi = glm::max(a.Max(), b.Max());
  return {lo, hi - lo};
}

bool Overlap(const Rect& a, const Rect& b) {
  const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.Max(), b.Max());
  return hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f;
}

// The Main scene on a headless screen of the given size.
struct Hud {
  test::GameRun run;
  Graphics& graphics = run.engine.GetSystem<Graphics>();
  UIManager* ui = nullptr;

  Hud(int width, int height) {
    BeginGlLeakScope();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    EXPECT_TRUE(graphics.Open({.headless = true,
                               .width = width,
                               .height = height,
                               .contentRoot = test::RealContent().string()},
                              &error))
        << error;
    run.engine.LoadSceneNow("Main");
    ui = GameManager::UI();
    run.engine.RunFrames(40);  // past the menu's fade-in
  }
  ~Hud() {
    graphics.Close();
    EndGlLeakScope();
  }

  // The largest texts each counter is expected to show, and every element that content may
  // show during play made visible, so that the checks see the fullest HUD.
  void ShowEverything() {
    ui->SetLevel(999);
    ui->RefreshCoins(99999);
    ui->UpdatePoints(999);
    ui->EnablePointMarker(true);
    ui->EnableRule(true);
    ui->EnableTutorialTxt(true);
    auto* player = GameManager::PlayerControl();
    ASSERT_NE(player, nullptr);
    player->pointsTxt->text = "999";
    player->comboTxt->text = "COMBO\n X12";
    player->comboTxt->GetComponent<CanvasGroup>()->alpha = 1;
    player->zoneClearedImg->GetGameObject().SetActive(true);
    ui->complimentTxt->color.a = 1;
    ui->complimentTxt->text = "AWESOME!";
    run.engine.Frame();
  }

  // The panel's own elements (its children), cursors that follow the finger or a target left out.
  std::vector<Placed> Elements(Screen screen) const {
    std::vector<Placed> out;
    const GameObject& panel = ui->FindByScreen(screen)->GetGameObject();
    const GameObject* cursors[] = {ui->crossHair.Get(), &ui->tutorialCursor->GetGameObject()};
    for (const auto& child : panel.Children()) {
      if (!child->ActiveSelf()) continue;
      if (std::find(std::begin(cursors), std::end(cursors), child.get()) != std::end(cursors))
        continue;
      // Objects with nothing on screen (a panel's sound) are not part of the layout.
      const auto drawn = child->GetComponentsInChildren<Graphic>();
      auto* own = child->GetComponent<RectTransform>();
      if (drawn.empty() && !own) continue;
      Rect rect;
      for (Graphic* g : drawn) rect = Union(rect, g->ScreenRect());
      if (own) rect = Union(rect, own->ScreenRect());
      out.push_back({child->Name(), rect});
    }
    return out;
  }

  void ExpectLaidOut(Screen screen, const std::string& where) const {
    const glm::vec2 size(run.engine.ScreenWidth(), run.engine.ScreenHeight());
    const std::vector<Placed> elements = Elements(screen);
    EXPECT_GE(elements.size(), 2u) << where;
    for (size_t i = 0; i < elements.size(); ++i) {
      const Rect& r = elements[i].rect;
      EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.Max().x <= size.x + 0.5f &&
                  r.Max().y <= size.y + 0.5f)
          << where << ": " << elements[i].name << " leaves the screen";
      for (size_t j = i + 1; j < elements.size(); ++j)
        EXPECT_FALSE(Overlap(r, elements[j].rect))
            << where << ": " << elements[i].name << " overlaps " << elements[j].name;
    }
    // Every shown text fits its box at the screen's scale.
    const GameObject& panel = ui->FindByScreen(screen)->GetGameObject();
    const float scale = ui->GetComponent<Canvas>()->ScaleFactor();
    for (Text* text : panel.GetComponentsInChildren<Text>()) {
      render::TextBlock block;
      block.text = text->text;
      block.fontSize = text->fontSize * scale;
      const glm::vec2 needed = render::MeasureText(*graphics.TextFont(), block);
      const Rect box = text->ScreenRect();
      EXPECT_LE(needed.x, box.size.x + 0.5f)
          << where << ": \"" << text->text << "\" is clipped across";
      EXPECT_LE(needed.y, box.size.y + 0.5f)
          << where << ": \"" << text->text << "\" is clipped down";
    }
  }

  // Saves the frame for a person to look at and compares each element's patch with the kept
  // picture of this screen (540 x 960 only).
  void ExpectLooksLikeKept(Screen screen, const std::string& name, const fs::path& folder) {
    const fs::path shot = folder / (name + ".png");
    ASSERT_TRUE(graphics.SaveScreenshot(shot.string()));
    if (std::getenv("INKFORGE_UPDATE_LAYOUT"))
      fs::copy_file(shot, KeptPicture(name), fs::copy_options::overwrite_existing);
    const Image now = graphics.ReadFrame();
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> kept(
        stbi_load(KeptPicture(name).string().c_str(), &w, &h, &channels, 4), stbi_image_free);
    ASSERT_NE(kept, nullptr) << KeptPicture(name);
    ASSERT_EQ(w, now.width);
    ASSERT_EQ(h, now.height);
    for (const Placed& element : Elements(screen)) {
      double difference = 0;
      int count = 0;
      const glm::ivec2 lo = glm::max(glm::ivec2(element.rect.min), glm::ivec2(0));
      const glm::ivec2 hi = glm::min(glm::ivec2(element.rect.Max()), glm::ivec2(w, h));
      for (int y = lo.y; y < hi.y; ++y) {
        for (int x = lo.x; x < hi.x; ++x) {
          const size_t at = (size_t(y) * w + x) * 4;
          for (int c = 0; c < 3; ++c)
            difference += std::abs(int(now.rgba[at + c]) - int(kept.get()[at + c]));
          ++count;
        }
      }
      ASSERT_GT(count, 0) << name << ": " << element.name;
      EXPECT_LT(difference / (3.0 * count), 24.0)
          << name << ": " << element.name << " does not look as in " << KeptPicture(name);
    }
  }
};

TEST(HudLayout, MenuPlayAndEndScreensAtThePortraitReferenceSize) {
  const test::TempFolder folder;
  {
    Hud hud(540, 960);
    hud.ExpectLaidOut(Screen::MENU_PANEL, "menu");
    hud.ExpectLooksLikeKept(Screen::MENU_PANEL, "menu", folder.Path());
    hud.run.Tap();
    hud.run.engine.RunFrames(60);
    ASSERT_EQ(GameManager::status(), GameManager::Status::STARTED);
    hud.ExpectLooksLikeKept(Screen::GAME_PLAY_PANEL, "play", folder.Path());
    hud.ShowEverything();
    hud.ExpectLaidOut(Screen::GAME_PLAY_PANEL, "play");
    hud.ExpectLooksLikeKept(Screen::GAME_PLAY_PANEL, "play_full_hud", folder.Path());
    GameManager::GameOver(true);
    hud.run.engine.RunFrames(60);
    hud.ExpectLaidOut(Screen::LEVEL_COMPLETE_PANEL, "complete");
    hud.ExpectLooksLikeKept(Screen::LEVEL_COMPLETE_PANEL, "complete", folder.Path());
  }
  {
    Hud hud(540, 960);
    hud.run.Tap();
    hud.run.engine.RunFrames(30);
    GameManager::GameOver(false);
    hud.run.engine.RunFrames(60);
    hud.ExpectLaidOut(Screen::LEVEL_FAILED_PANEL, "failed");
    hud.ExpectLooksLikeKept(Screen::LEVEL_FAILED_PANEL, "failed", folder.Path());
  }
}

TEST(HudLayout, TheHudScalesWithTheWindowAndStillFitsOnLargerAndTallerPhones) {
  struct Size {
    int width, height;
  };
  for (Size size : {Size{1080, 1920}, Size{1080, 2400}, Size{720, 1280}, Size{360, 640}}) {
    const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
    Hud hud(size.width, size.height);
    hud.ExpectLaidOut(Screen::MENU_PANEL, where + " menu");
    hud.run.Tap();
    hud.run.engine.RunFrames(40);
    hud.ShowEverything();
    hud.ExpectLaidOut(Screen::GAME_PLAY_PANEL, where + " play");
    // Texts grow with the screen's width: the level label is twice as tall at twice the width.
    const float scale = hud.ui->GetComponent<Canvas>()->ScaleFactor();
    EXPECT_NEAR(scale, size.width / 540.0f, 1e-3f) << where;
    EXPECT_NEAR(hud.ui->levelTxt->ScreenRect().size.y, 40.0f * scale, 0.5f) << where;
  }
}

}  // namespace
}  // namespace ink::e2e
