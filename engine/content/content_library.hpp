#pragma once
// The content folder: scenes (Scenes/<Name>.json), object templates and shared resources
// (<path>.json, e.g. "Levels/Level0" is Levels/Level0.json), and Settings.json (layer names and
// engine settings). Templates and resources are loaded once and shared.
//
// An object is written as:
//   { "name": "Player", "id": "player", "active": true, "layer": "Default", "tag": "Player",
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "template": "Templates/Enemy",               (optional: start from a copy of a template)
//     "model": "Models/Player",                    (or of a model file's objects,
//     Models/Player.gltf) "components": [ { "type": "PlayerControl", "speed": 4, "target": "#goal"
//     } ], "children": [ ... ] }
// "#id" refers to the object with that "id" in the same file. On an object made from a
// template, a component entry whose type the copy already has sets that component's fields.
// Enumerations are written by name ("clearFlags": "DepthOnly"; the number is still read).
// Numbers must be finite and within the field's range; files nest at most kMaxJsonDepth
// levels and objects at most ObjectReader::kMaxObjectDepth levels of children.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/json.hpp"
#include "engine/content/object_reader.hpp"
#include "engine/core/content_provider.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/registry.hpp"

namespace ink {

class Engine;

class ContentLibrary final : public ContentProvider {
 public:
  using ResourceLoader =
      std::function<std::shared_ptr<void>(const Json& json, LoadContext& ctx, const std::string&)>;

  // The content of `engine`: its registry names the component classes, and the layer names of
  // Settings.json go into its layer table. Throws ContentError when the folder does not exist
  // or Settings.json is broken.
  ContentLibrary(std::filesystem::path root, Engine& engine);

  void LoadScene(Scene& scene, std::string_view name) override;
  PrefabRef LoadPrefab(std::string_view path) override;
  std::shared_ptr<void> LoadResource(std::type_index type, std::string_view path) override;
  bool Exists(std::string_view path) const override;

  // Teaches the library to build resources of type T from their JSON file.
  template <class T>
  void AddResourceLoader(std::function<std::shared_ptr<T>(const FieldValue&, LoadContext&)> load) {
    loaders_[typeid(T)] = [load](const Json& j, LoadContext& ctx, const std::string&) {
      return std::static_pointer_cast<void>(load(JsonValue(j), ctx));
    };
  }

  // Resources of type T read from their own file, <path><extension> (a model's .gltf, ...),
  // rather than from JSON. `load` throws ContentError naming the file when it is bad.
  template <class T>
  void AddFileResourceLoader(
      std::string extension,
      std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& path,
                                       ContentProvider& content)>
          load) {
    fileLoaders_[typeid(T)] = {std::move(extension),
                               [load](const std::filesystem::path& file, const std::string& path,
                                      ContentProvider& content) {
                                 return std::static_pointer_cast<void>(load(file, path, content));
                               }};
  }
  // Templates read from their own file (<path><extension>) when no <path>.json exists: a model
  // file instantiates like any template.
  void AddFileTemplateLoader(
      std::string extension,
      std::function<PrefabRef(const std::string& path, ContentProvider&)> load);

  // Sets `field` of every `componentType` loaded from now on (after the content's own value):
  // the command line's way of changing a scene setting (e.g. GameManager.clearAll).
  void AddFieldOverride(std::string componentType, std::string field, Json value);

  // Content text that is not a file of the folder (a file being checked, fuzzing input), read
  // as a scene into `scene`, as a template's object, or as a resource of a registered type;
  // its references resolve in the folder. Errors start with `where`.
  void LoadSceneFromText(Scene& scene, std::string_view text, const std::string& where);
  // The objects of a scene file, read and checked but placed in no scene: nothing runs (the
  // content check).
  std::vector<std::shared_ptr<GameObject>> ReadScene(std::string_view name);
  std::shared_ptr<GameObject> ReadObjectFromText(std::string_view text, const std::string& where);
  std::shared_ptr<void> ReadResourceFromText(std::type_index type, std::string_view text,
                                             const std::string& where);

  // Scenes and templates read from now on list their readable problems in `problems` and load
  // with those fields left as they were, instead of failing at the first (the content check).
  void CollectProblems(std::vector<std::string>* problems) { problems_ = problems; }

  const std::filesystem::path& Root() const { return root_; }
  // Settings.json as read (empty object when there is none).
  const Json& Settings() const { return settings_; }
  // Reads a JSON file below the root; throws ContentError naming it when missing or invalid.
  Json ReadJson(const std::string& relativeFile) const;

 private:
  void LoadSceneJson(Scene& scene, const Json& json, const std::string& where);
  std::vector<std::shared_ptr<GameObject>> ReadSceneJson(const Json& json,
                                                         const std::string& where);
  std::shared_ptr<void> ReadResourceJson(std::type_index type, const Json& json,
                                         const std::string& key, const std::string& where);

  const ComponentRegistry& registry_;
  LayerTable& layers_;
  std::filesystem::path root_;
  Json settings_;
  std::map<std::string, PrefabRef, std::less<>> prefabs_;
  std::set<std::string, std::less<>> loadingPrefabs_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> resources_;
  std::map<std::type_index, ResourceLoader> loaders_;
  struct FileLoader {
    std::string extension;
    std::function<std::shared_ptr<void>(const std::filesystem::path&, const std::string&,
                                        ContentProvider&)>
        load;
  };
  std::map<std::type_index, FileLoader> fileLoaders_;
  struct TemplateLoader {
    std::string extension;
    std::function<PrefabRef(const std::string&, ContentProvider&)> load;
  };
  std::vector<TemplateLoader> templateLoaders_;
  bool FileExists(const std::string& relativeFile) const;
  FieldOverrides overrides_;
  std::vector<std::string>* problems_ = nullptr;
};

}  // namespace ink
