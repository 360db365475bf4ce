// One frame of the heads-up display with every text changing: the coin counter running, the
// combo label, points, level bar and distance marker rewritten, the progress slider gliding, and
// the canvas turned into its quads (text layout included). The Main scene's HUD alone: the rest
// of the scene is switched off so that only the HUD's own work is timed.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/number_format.hpp"
#include "engine/render/detail/canvas_pass.hpp"
#include "engine/render/detail/font.hpp"
#include "engine/render/detail/quad_batch.hpp"
#include "src/game/game_manager.hpp"
#include "src/game/game_setup.hpp"
#include "src/player/player_control.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {
namespace {

void BM_HudFrame(benchmark::State& state) {
  Engine engine;
  SetUpGame(engine, std::string(INKFORGE_SOURCE_DIR) + "/content");
  engine.LoadSceneNow("Main");
  UIManager* ui = GameManager::UI();
  PlayerControl* player = GameManager::PlayerControl();
  ui->SwitchScreen(UIManager::Screen::GAME_PLAY_PANEL);
  engine.RunFrames(40);
  for (const auto& object : engine.ActiveScene().Roots())
    if (object.get() != &ui->GetGameObject()) object->SetActive(false);
  player->comboTxt->GetComponent<CanvasGroup>()->alpha = 1;

  render::Font font;
  font.Load(render::kDefaultFontPath);
  render::QuadBatch quads;
  const render::SpriteLookup noSprites = [](const std::string&) { return 0u; };

  int frame = 0;
  ui->RunningNumber(0, 1e6f, 1e5f, ui->coinsTxt.Get(), "0000", "{0}", false);
  for (auto _ : state) {
    ++frame;
    player->comboTxt->text = FormatNumber(frame % 20, "COMBO\n X{0}");
    player->pointsTxt->text = FormatNumber(frame % 1000, "00");
    ui->UpdatePoints(frame % 500);
    ui->SetLevel(frame % 100);
    if (frame % 30 == 0) ui->UpdateProgress(static_cast<float>(frame % 90) / 90.0f);
    engine.Frame();
    quads.Clear();
    render::AppendCanvases(engine, font, 1, noSprites, quads);
    benchmark::DoNotOptimize(quads.QuadCount());
  }
  state.counters["quads"] = static_cast<double>(quads.QuadCount());
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ink::game
