#pragma once
// What the engine asks of the content folder (implemented by engine/content).

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/prefab.hpp"

namespace ink {

class Scene;

class ContentProvider {
 public:
  virtual ~ContentProvider() = default;
  // Fills `scene` from the scene file of that name. Throws ContentError with one line naming
  // the file, the object and the field when the content is bad.
  virtual void LoadScene(Scene& scene, std::string_view name) = 0;
  // The template at a resource path ("Levels/Level0"); throws ContentError when missing or bad.
  virtual PrefabRef LoadPrefab(std::string_view path) = 0;
  // A shared resource of a registered type at a path (cached: one instance per path).
  virtual std::shared_ptr<void> LoadResource(std::type_index type, std::string_view path) = 0;
  // True when a template exists at the path.
  virtual bool Exists(std::string_view path) const = 0;
};

}  // namespace ink
