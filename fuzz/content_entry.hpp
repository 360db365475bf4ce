#pragma once
// What the content fuzzer checks for one input, shared with the test that replays the corpus:
// the text is read as a scene (then played for a few frames), as a template's object, and as
// each kind of resource (material, mesh, catalogue), with references resolving in the game's
// own content folder. Reading either succeeds or throws ContentError with a one-line message;
// anything else (a crash, another exception, a sanitizer report) is a fault.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "src/game/game_setup.hpp"
#include "src/game/inventory.hpp"

namespace ink::fuzz {

using namespace ink::game;

inline constexpr int kSceneFrames = 3;

// An error must be one line that starts with where the text came from.
inline void CheckError(const ContentError& e, const std::string& where) {
  const std::string line = e.what();
  if (line.rfind(where, 0) != 0 || line.find('\n') != std::string::npos) {
    std::fprintf(stderr, "content error not one line naming the input: %s\n", line.c_str());
    std::abort();
  }
}

// Returns how many of the readings accepted the text.
inline int CheckContentText(const uint8_t* data, size_t size, const std::string& contentRoot) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string where = "input";
  log::SetQuiet(true);
  int accepted = 0;
  {
    Engine engine;
    ContentLibrary& content = SetUpGame(engine, contentRoot);
    try {
      content.LoadSceneFromText(engine.ActiveScene(), text, where);
      ++accepted;
      for (int i = 0; i < kSceneFrames && !engine.QuitRequested(); ++i) engine.Frame();
    } catch (const ContentError& e) {
      CheckError(e, where);
    }
  }
  Engine engine;
  ContentLibrary& content = SetUpGame(engine, contentRoot);
  try {
    engine.ActiveScene().Adopt(content.ReadObjectFromText(text, where), nullptr);
    ++accepted;
    engine.Frame();
  } catch (const ContentError& e) {
    CheckError(e, where);
  }
  for (std::type_index type : {std::type_index(typeid(Material)), std::type_index(typeid(Mesh)),
                               std::type_index(typeid(Inventory))}) {
    try {
      if (content.ReadResourceFromText(type, text, where)) ++accepted;
    } catch (const ContentError& e) {
      CheckError(e, where);
    }
  }
  log::SetQuiet(false);
  return accepted;
}

}  // namespace ink::fuzz
