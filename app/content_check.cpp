#include "app/content_check.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <typeindex>

#include "engine/animation/controller.hpp"
#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "src/game/game_setup.hpp"
#include "src/game/inventory.hpp"
#include "src/game/level.hpp"

namespace inkforge_app {

namespace fs = std::filesystem;

namespace {

// Resource files by their folder; every other JSON file below the root is an object template.
std::optional<std::type_index> ResourceTypeOfFolder(const std::string& folder) {
  if (folder == "Animators") return std::type_index(typeid(ink::ControllerAsset));
  if (folder == "Materials") return std::type_index(typeid(ink::Material));
  if (folder == "Meshes") return std::type_index(typeid(ink::Mesh));
  if (folder == "Catalogue") return std::type_index(typeid(ink::game::Inventory));
  return std::nullopt;
}

// The content files below `root`, as paths relative to it, in a fixed order.
std::vector<fs::path> ContentFiles(const fs::path& root) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string ext = it->path().extension().string();
    if (ext == ".json" || ext == ".gltf") files.push_back(fs::relative(it->path(), root));
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

ContentCheck CheckContent(const fs::path& root) {
  ContentCheck check;
  ink::Engine engine;
  engine.GetLog().SetQuiet(true);
  ink::ContentLibrary* content = nullptr;
  try {
    content = &ink::game::SetUpGame(engine, root);
  } catch (const ink::ContentError& e) {
    check.problems.emplace_back(e.what());
    return check;
  }
  std::vector<std::string> found;
  content->CollectProblems(&found);
  for (const fs::path& file : ContentFiles(root)) {
    if (file == "Settings.json") continue;  // read above
    const std::string folder = file.begin()->string();
    const std::string path = (file.parent_path() / file.stem()).generic_string();
    const std::string shown = (root / file).string();
    ++check.filesChecked;
    try {
      if (file.extension() == ".gltf") {
        content->LoadPrefab(path);
      } else if (folder == "Scenes") {
        content->ReadScene(file.stem().string());
      } else if (auto type = ResourceTypeOfFolder(folder)) {
        content->LoadResource(*type, path);
      } else {
        ink::PrefabRef layout = content->LoadPrefab(path);
        // The game places a layout by its root's Level.
        if (folder == "Levels" && !layout->Root().GetComponent<ink::game::Level>())
          found.push_back(shown + ": its root object has no Level component");
      }
    } catch (const ink::ContentError& e) {
      std::string line = e.what();
      // Errors of resources name the path without the folder; make the file plain.
      if (line.find(shown) == std::string::npos &&
          line.find(file.generic_string()) == std::string::npos)
        line = shown + ": " + line;
      found.push_back(line);
    }
  }
  content->CollectProblems(nullptr);
  // A template's problems are found once, where it is first read: by itself or by a file that
  // uses it.
  for (std::string& line : found)
    if (std::find(check.problems.begin(), check.problems.end(), line) == check.problems.end())
      check.problems.push_back(std::move(line));
  return check;
}

}  // namespace inkforge_app
