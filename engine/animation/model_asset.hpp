#pragma once
// A model file as a content resource and as a template. Instantiated, every node becomes a scene
// object with the node's name and local transform (bones are ordinary objects), every mesh a
// MeshFilter + MeshRenderer, or a SkinnedMeshRenderer with its bones and inverse bind matrices
// wired, and each material's base colour a shared material with "_Color". The top object is
// named after the file and carries an Animator holding the model's clips (no controller yet).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/model.hpp"
#include "engine/core/prefab.hpp"

namespace ink {

class ContentProvider;
class Material;
class Mesh;

struct ModelAsset {
  std::string path{};  // content path ("Models/Player"), for messages
  ModelData data{};
  Skeleton skeleton{};  // every node as a bone (ModelData::MakeSkeleton)
  // One per mesh primitive, in mesh then primitive order; made once, shared by every copy.
  std::vector<std::vector<std::shared_ptr<Mesh>>> meshes{};
  std::vector<std::shared_ptr<Material>> materials{};  // one per model material
};

// Turns loaded model data into the engine's meshes and materials.
std::shared_ptr<ModelAsset> MakeModelAsset(ModelData data, std::string path);
// Reads a model file; throws ContentError with the loader's one-line message.
std::shared_ptr<ModelAsset> LoadModelAsset(const std::filesystem::path& file,
                                           const std::string& path);
// The stored object tree a model instantiates as (see the top of this file).
std::shared_ptr<const Prefab> MakeModelPrefab(const std::shared_ptr<const ModelAsset>& asset);

// For ContentLibrary::AddFileResourceLoader<ModelAsset>(".gltf", ...) and
// AddFileTemplateLoader(".gltf", ...): the template shares the model resource of its path.
std::shared_ptr<ModelAsset> LoadModelResource(const std::filesystem::path& file,
                                              const std::string& path, ContentProvider& content);
std::shared_ptr<const Prefab> LoadModelTemplate(const std::string& path, ContentProvider& content);

}  // namespace ink
