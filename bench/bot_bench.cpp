// Headless play by the bot in the game's own Main scene: one game second (60 frames) per
// iteration, level after level, without pictures and with one every half second (drawn, read
// back and shrunk for the contact sheet; the PNG files are written on other threads by the app).
// The "game s/s" counter is game seconds per wall second. BM_BotLevel plays one whole level of
// the given layout from the first tap to the end screen, timed by the bot's own wall clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/input/script.hpp"
#include "engine/render/contact_sheet.hpp"
#include "engine/render/graphics.hpp"
#include "src/bot/bot_player.hpp"
#include "src/game/game_setup.hpp"

namespace {

struct BotBench {
  std::filesystem::path data;
  ink::Engine engine;

  explicit BotBench(std::function<double()> wallClock = {}) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "inkforge-bench-XXXXXX").string();
    data = mkdtemp(folder.data());
    engine.SetDataFolder(data.string());
    engine.GetLog().SetQuiet(true);
    ink::game::SetUpGame(engine, INKFORGE_SOURCE_DIR "/content");
    auto pointer = std::make_shared<ink::ScriptedPointer>();
    engine.GetInput().AddSource(pointer);
    engine.GetSystem<ink::game::BotPlayer>().Start(
        {.seed = 1, .levels = 1 << 20, .wallClock = std::move(wallClock), .levelTimeLimit = 1e9},
        pointer);
    engine.LoadSceneNow("Main");
  }
  ~BotBench() {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  BotBench(const BotBench&) = delete;
  BotBench& operator=(const BotBench&) = delete;
};

void BM_BotPlays(benchmark::State& state) {
  BotBench bench;
  for (auto _ : state) bench.engine.RunFrames(60);
  state.counters["game s/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlays)->Unit(benchmark::kMillisecond)->MinTime(3.0);

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A fresh game each iteration: the bot plays levels until it has finished one of the layout asked
// for (the levels before it build the save that unlocks it); only that level's wall time counts.
void BM_BotLevel(benchmark::State& state) {
  const int layout = static_cast<int>(state.range(0));
  constexpr int kFrameLimit = 60 * 60 * 10;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  for (auto _ : state) {
    BotBench bench(WallSeconds);
    const auto& results = bench.engine.GetSystem<ink::game::BotPlayer>().Results();
    const ink::game::LevelResult* played = nullptr;
    for (int frame = 0; played == nullptr && frame < kFrameLimit; ++frame) {
      bench.engine.Frame();
      if (!results.empty() && results.back().layout == layout) played = &results.back();
    }
    if (played == nullptr) {
      state.SkipWithError("the bot never finished a level of this layout");
      return;
    }
    state.SetIterationTime(played->wallSeconds);
    gameSeconds += played->gameSeconds;
    wallSeconds += played->wallSeconds;
  }
  state.counters["game s/s"] = gameSeconds / wallSeconds;
  state.counters["game s"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotLevel)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_BotPlaysWithPictures(benchmark::State& state) {
  BotBench bench;
  auto& graphics = bench.engine.GetSystem<ink::Graphics>();
  std::string error;
  if (!graphics.Open({.headless = true}, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  graphics.SetRendering(false);
  ink::ContactSheet sheet;
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      const bool picture = frame % 30 == 0;
      graphics.SetRendering(picture);
      bench.engine.Frame();
      if (picture) sheet.Add(graphics.ReadFrame(), "t");
    }
  }
  state.counters["game s/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlaysWithPictures)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
