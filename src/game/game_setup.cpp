#include "src/game/game_setup.hpp"

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"

namespace ink {

void RegisterAllComponents(ComponentRegistry& registry) {
  (void)registry;
}

std::unique_ptr<ContentLibrary> MakeContentLibrary(const std::filesystem::path& root,
                                                   const ComponentRegistry& registry) {
  auto content = std::make_unique<ContentLibrary>(root, registry);
  return content;
}

ContentLibrary& SetUpGame(Engine& engine, const std::filesystem::path& root) {
  RegisterAllComponents(engine.Registry());
  auto content = MakeContentLibrary(root, engine.Registry());
  ContentLibrary& ref = *content;
  engine.SetContent(std::move(content));
  return ref;
}

}  // namespace ink
