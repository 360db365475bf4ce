#pragma once
// Builds detached object trees from the JSON of one content file.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/json.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace ink {

class ContentProvider;

// Field values that replace the content's own: component type -> field -> value.
using FieldOverrides = std::map<std::string, std::map<std::string, Json>, std::less<>>;

class ObjectReader final : public LoadContext {
 public:
  // Children below children this deep are refused (deeper trees would only cost stack).
  static constexpr int kMaxObjectDepth = 24;

  ObjectReader(std::string file, const ComponentRegistry& registry, const LayerTable& layers,
               ContentProvider& content, const FieldOverrides* overrides = nullptr);

  // From now on, problems that leave the rest of the file readable (a bad field, an unknown key
  // or component type, a missing template) are added to `problems` and reading goes on; without
  // it the first problem throws. Files that cannot be read at all still throw.
  void CollectProblems(std::vector<std::string>* problems) { problems_ = problems; }

  // Builds one object (and its children) from its JSON; fields are filled by Finish().
  std::shared_ptr<GameObject> Read(const Json& object);
  // Fills every component's fields (all objects of the file exist by then).
  void Finish();

  GameObject* FindObject(std::string_view id) override;
  std::shared_ptr<const Prefab> LoadPrefab(std::string_view path) override;
  std::shared_ptr<void> LoadResource(std::type_index type, std::string_view path) override;
  const LayerTable& Layers() const override { return layers_; }
  const ComponentRegistry* Registry() const override { return &registry_; }

 private:
  std::shared_ptr<GameObject> ReadObject(const Json& json, const std::string& parentPath,
                                         int depth);
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const;
  // Fail, or note the problem when collecting them.
  void Problem(const std::string& where, const std::string& what);

  struct PendingFields {
    Component* component;
    const Json* json;
    std::string where;
  };
  std::string file_;
  const ComponentRegistry& registry_;
  const LayerTable& layers_;
  ContentProvider& content_;
  const FieldOverrides* overrides_;
  std::map<std::string, GameObject*, std::less<>> ids_;
  std::vector<PendingFields> pending_;
  std::vector<std::string>* problems_ = nullptr;
};

}  // namespace ink
