#pragma once
// `inkforge --check-content`: loads every file of a content folder the way the game would
// (scenes, layouts, templates, models, animation controllers, materials, meshes, the weapon
// catalogue) without running anything, and lists every problem found.

#include <filesystem>
#include <string>
#include <vector>

namespace inkforge_app {

struct ContentCheck {
  int filesChecked = 0;
  std::vector<std::string> problems;  // one line each, naming the file (and object and field)
};

ContentCheck CheckContent(const std::filesystem::path& root);

}  // namespace inkforge_app
