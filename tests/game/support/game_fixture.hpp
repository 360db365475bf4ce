#pragma once
// Shared set-up of the game's tests: an engine with the game registered, a fresh data folder,
// and content from the real content/ folder or from a copy that a test may change.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "src/game/game_setup.hpp"
#include "support/temp_folder.hpp"

namespace ink::test {

using namespace ink::game;

inline std::filesystem::path RealContent() {
  return std::filesystem::path(INKFORGE_SOURCE_DIR) / "content";
}

// An engine running the game on some content, with its own empty data folder.
struct GameRun {
  TempFolder data;
  Engine engine;
  ContentLibrary* content = nullptr;

  explicit GameRun(const std::filesystem::path& contentRoot = RealContent()) {
    engine.SetDataFolder(data.Path().string());
    content = &SetUpGame(engine, contentRoot);
  }
  std::string SaveFilePath() const { return data / "inkforge.dat"; }
  std::string AnalyticsPath() const { return data / "analytics.jsonl"; }
  void Tap() {
    engine.GetInput().Push({PointerEvent::Type::Press, {270, 700}});
    engine.Frame();
    engine.GetInput().Push({PointerEvent::Type::Release, {270, 700}});
    engine.Frame();
  }
};

}  // namespace ink::test
