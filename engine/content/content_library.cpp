/*
 * Loads scenes, templates and shared resources from a root folder, reporting bad content as
 * ContentError. Scenes and templates go through an ObjectReader, whose Finish must follow the last
 * Read; resources go to the loader registered for their type. Templates and resources are cached
 * only after loading succeeds, so a failed one is tried again on the next request. Loaders receive
 * the library itself and can load further content through it.
 */
#include "engine/content/content_library.hpp"

#include <fstream>
#include <sstream>

#include "engine/content/object_reader.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"

namespace ink {

ContentLibrary::ContentLibrary(std::filesystem::path root, Engine& engine)
    : registry_(engine.Registry()),
      layers_(engine.Layers()),
      root_(std::move(root)),
      settings_(Json::object()) {
  // With an error code, a failed query returns false instead of throwing, so it too ends in the
  // ContentError below.
  std::error_code ec;
  if (!std::filesystem::is_directory(root_, ec))
    throw ContentError("content folder " + root_.string() + " does not exist");
  if (std::filesystem::exists(root_ / "Settings.json")) {
    settings_ = ReadJson("Settings.json");
    if (auto layers = settings_.find("layers"); layers != settings_.end()) {
      if (!layers->is_object())
        throw ContentError((root_ / "Settings.json").string() +
                           ": \"layers\" must map layer numbers to names");
      for (auto it = layers->begin(); it != layers->end(); ++it) {
        int layer = -1;
        // A key that is not a number makes std::stoi throw; layer then stays -1 and fails the
        // range check below.
        try {
          layer = std::stoi(it.key());
        } catch (...) {
        }
        if (layer < 0 || layer >= LayerTable::kCount || !it->is_string())
          throw ContentError((root_ / "Settings.json").string() + ": layer \"" + it.key() +
                             "\" must be a number 0..31 with a name");
        layers_.SetName(layer, it->get<std::string>());
      }
    }
  }
}

Json ContentLibrary::ReadJson(const std::string& relativeFile) const {
  const std::filesystem::path file = root_ / relativeFile;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string() + ": missing");
  std::stringstream text;
  text << in.rdbuf();
  return ParseContentJson(text.str(), file.string());
}

void ContentLibrary::LoadScene(Scene& scene, std::string_view name) {
  const std::string file = "Scenes/" + std::string(name) + ".json";
  LoadSceneJson(scene, ReadJson(file), (root_ / file).string());
}

void ContentLibrary::LoadSceneFromText(Scene& scene, std::string_view text,
                                       const std::string& where) {
  LoadSceneJson(scene, ParseContentJson(text, where), where);
}

void ContentLibrary::LoadSceneJson(Scene& scene, const Json& json, const std::string& where) {
  // The whole file is read before the scene adopts anything, so an error while reading leaves the
  // scene as it was.
  scene.AdoptAll(ReadSceneJson(json, where));
}

std::vector<std::shared_ptr<GameObject>> ContentLibrary::ReadScene(std::string_view name) {
  const std::string file = "Scenes/" + std::string(name) + ".json";
  return ReadSceneJson(ReadJson(file), (root_ / file).string());
}

std::vector<std::shared_ptr<GameObject>> ContentLibrary::ReadSceneJson(const Json& json,
                                                                       const std::string& where) {
  // The order matters: on a const Json, operator[] may only be used with a key that is present,
  // which contains establishes first.
  if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
    throw ContentError(where + ": a scene needs an \"objects\" array");
  // Rejecting unknown keys makes a misspelt one an error instead of silently ignored content.
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.key() != "objects") throw ContentError(where + ": unknown key \"" + it.key() + "\"");
  ObjectReader reader(where, registry_, layers_, *this, &overrides_);
  reader.CollectProblems(problems_);
  std::vector<std::shared_ptr<GameObject>> roots;
  for (const auto& object : json["objects"]) roots.push_back(reader.Read(object));
  // One reader serves every root, and Finish waits until the last has been read, when all the
  // file's objects exist.
  reader.Finish();
  return roots;
}

std::shared_ptr<GameObject> ContentLibrary::ReadObjectFromText(std::string_view text,
                                                               const std::string& where) {
  const Json json = ParseContentJson(text, where);
  ObjectReader reader(where, registry_, layers_, *this, &overrides_);
  auto root = reader.Read(json);
  reader.Finish();
  return root;
}

std::shared_ptr<void> ContentLibrary::ReadResourceFromText(std::type_index type,
                                                           std::string_view text,
                                                           const std::string& where) {
  // Loose text has no content path, so `where` also serves as the resource's key.
  return ReadResourceJson(type, ParseContentJson(text, where), where, where);
}

bool ContentLibrary::FileExists(const std::string& relativeFile) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(root_ / relativeFile, ec);
}

// Considers .json and the template extensions only. Extensions of file resource loaders are not
// covered; LoadResource checks those itself.
bool ContentLibrary::Exists(std::string_view path) const {
  const std::string key(path);
  if (FileExists(key + ".json")) return true;
  for (const TemplateLoader& t : templateLoaders_)
    if (FileExists(key + t.extension)) return true;
  return false;
}

void ContentLibrary::AddFileTemplateLoader(
    std::string extension, std::function<PrefabRef(const std::string&, ContentProvider&)> load) {
  templateLoaders_.push_back({std::move(extension), std::move(load)});
}

PrefabRef ContentLibrary::LoadPrefab(std::string_view path) {
  // Only paths that passed the checks below are ever stored, so a cache hit needs no validation.
  if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
  const std::string key(path);
  // Keeps paths relative to the root. The empty test must come first, since front() on an empty
  // view is undefined.
  if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/')
    throw ContentError("\"" + key + "\" is not a content path");
  if (!Exists(path)) throw ContentError("resource \"" + key + "\" not found");
  // Holds the templates now being read. If A uses B and B uses A, the second request for A stops
  // here instead of recursing without end.
  if (loadingPrefabs_.contains(key)) throw ContentError("template \"" + key + "\" contains itself");
  // A .json file wins over any other format of the same path; among the rest, the extension
  // registered first wins.
  if (!FileExists(key + ".json")) {
    for (const TemplateLoader& t : templateLoaders_) {
      if (!FileExists(key + t.extension)) continue;
      PrefabRef prefab = t.load(key, *this);
      prefabs_.emplace(key, prefab);
      return prefab;
    }
  }
  loadingPrefabs_.insert(key);
  // Removes the key on every way out, exceptions included. Otherwise a template that failed once
  // would later be reported as containing itself.
  struct Done {
    std::set<std::string, std::less<>>& set;
    std::string key;
    ~Done() { set.erase(key); }
  } done{loadingPrefabs_, key};

  const Json json = ReadJson(key + ".json");
  ObjectReader reader((root_ / (key + ".json")).string(), registry_, layers_, *this, &overrides_);
  reader.CollectProblems(problems_);
  auto root = reader.Read(json);
  reader.Finish();
  auto prefab = std::make_shared<const Prefab>(key, std::move(root));
  prefabs_.emplace(key, prefab);
  return prefab;
}

std::shared_ptr<void> ContentLibrary::LoadResource(std::type_index type, std::string_view path) {
  const std::string key(path);
  // The type is part of the key, so one path can be loaded as several kinds of resource without
  // mixing them up.
  if (auto it = resources_.find({type, key}); it != resources_.end()) return it->second;
  if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/')
    throw ContentError("\"" + key + "\" is not a content path");
  // A file loader takes precedence over a JSON loader for the same type, and there is no fall back
  // to JSON when its file is absent.
  if (auto file = fileLoaders_.find(type); file != fileLoaders_.end()) {
    if (!FileExists(key + file->second.extension))
      throw ContentError("resource \"" + key + "\" not found (" + key + file->second.extension +
                         ")");
    std::shared_ptr<void> resource =
        file->second.load(root_ / (key + file->second.extension), key, *this);
    resources_.emplace(std::make_pair(type, key), resource);
    return resource;
  }
  auto loader = loaders_.find(type);
  if (loader == loaders_.end())
    throw ContentError("resource \"" + key + "\": no loader for that kind of resource");
  if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/')
    throw ContentError("\"" + key + "\" is not a content path");
  if (!Exists(path)) throw ContentError("resource \"" + key + "\" not found");
  const std::string file = (root_ / (key + ".json")).string();
  std::shared_ptr<void> resource = ReadResourceJson(type, ReadJson(key + ".json"), key, file);
  resources_.emplace(std::make_pair(type, key), resource);
  return resource;
}

std::shared_ptr<void> ContentLibrary::ReadResourceJson(std::type_index type, const Json& json,
                                                       const std::string& key,
                                                       const std::string& where) {
  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) throw ContentError(where + ": no loader for that kind of resource");
  // This reader is given no overrides, so field overrides reach scenes and templates but not
  // resources.
  ObjectReader ctx(where, registry_, layers_, *this);
  // A broken resource names its own file, after the field that refers to it.
  try {
    return loader->second(json, ctx, key);
  } catch (const ContentError& e) {
    throw ContentError(where + ": " + e.what());
  } catch (const nlohmann::json::exception& e) {
    // JSON library errors become ContentError here, so callers have one exception type to handle
    // for a malformed resource.
    throw ContentError(where + ": " + e.what());
  }
}

void ContentLibrary::AddFieldOverride(std::string componentType, std::string field, Json value) {
  // A second call for the same component type and field replaces the earlier value. Templates
  // already cached are not read again, so overrides should be added before loading starts.
  overrides_[std::move(componentType)][std::move(field)] = std::move(value);
}
}  // namespace ink
