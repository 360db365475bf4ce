#pragma once
// Everything an engine needs to run the game: the component classes by name and the content
// folder with its resource loaders. The app, the tests and the benchmarks all start here.

#include <filesystem>
#include <memory>

namespace ink {
class ComponentRegistry;
class ContentLibrary;
class Engine;
}  // namespace ink

namespace ink::game {

// Makes every component class of the engine and the game known to content by name.
void RegisterAllComponents(ComponentRegistry& registry);
// The content folder with every resource loader; throws ContentError when the folder is bad.
std::unique_ptr<ContentLibrary> MakeContentLibrary(const std::filesystem::path& root,
                                                   Engine& engine);
// Registers everything and gives `engine` the content at `root` (kept by the engine).
ContentLibrary& SetUpGame(Engine& engine, const std::filesystem::path& root);

}  // namespace ink::game
