/*
 * Builds shared meshes and materials from loaded model data, then a tree of scene objects that
 * refer to them. The file path runs through LoadModelAsset into MakeModelAsset; the template path
 * asks the content provider for that asset and passes it to MakeModelPrefab. Node, mesh, primitive
 * and material indices keep their meaning throughout, because each built list follows the order of
 * its source list.
 */
#include "engine/animation/model_asset.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/gltf_loader.hpp"
#include "engine/animation/sampling.hpp"
#include "engine/core/content_provider.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"

namespace ink {
namespace {

// Optional streams are set only when present. Joints and weights go in together, since each vertex
// needs both.
std::shared_ptr<Mesh> MakeMesh(const ModelPrimitive& p, const std::string& name) {
  auto mesh = std::make_shared<Mesh>(name);
  mesh->SetVertices(p.positions);
  if (!p.normals.empty()) mesh->SetNormals(p.normals);
  if (!p.colors.empty()) mesh->SetColors(std::span<const glm::vec4>(p.colors));
  mesh->SetTriangles(p.indices);
  if (!p.joints.empty()) mesh->SetBoneInfluences(p.joints, p.weights);
  return mesh;
}

// "Models/Player" gives "Player"; a path without a slash is returned whole.
std::string LastPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Puts one primitive's renderer on `object`.
void AddRenderer(GameObject& object, const ModelAsset& asset, const ModelNode& node, int primitive,
                 const std::vector<std::shared_ptr<GameObject>>& nodeObjects) {
  const ModelPrimitive& p =
      asset.data.meshes[static_cast<size_t>(node.mesh)].primitives[static_cast<size_t>(primitive)];
  // asset.meshes mirrors data.meshes, so the same index pair finds both the source primitive and
  // its built mesh.
  const std::shared_ptr<Mesh>& mesh =
      asset.meshes[static_cast<size_t>(node.mesh)][static_cast<size_t>(primitive)];
  // A negative material index selects the last entry, the default that MakeModelAsset appends.
  // With 3 model materials the list holds 4, so -1 becomes index 3.
  const std::shared_ptr<Material>& material = asset.materials[static_cast<size_t>(
      p.material >= 0 ? p.material : static_cast<int>(asset.materials.size()) - 1)];
  // Skinning needs both a skin on the node and joint data in the primitive; with either missing,
  // the mesh is drawn rigidly.
  if (node.skin >= 0 && !p.joints.empty()) {
    const ModelSkin& skin = asset.data.skins[static_cast<size_t>(node.skin)];
    auto* renderer = object.AddComponent<SkinnedMeshRenderer>();
    renderer->mesh = mesh;
    renderer->sharedMaterial = material;
    std::vector<Ref<GameObject>> bones;
    // Bones keep the order of skin.joints, because vertex joint indices and inverse bind matrices
    // both count in that order.
    for (int joint : skin.joints) bones.emplace_back(nodeObjects[static_cast<size_t>(joint)].get());
    // Must come before SetBones, which is given the vector by move.
    if (!bones.empty()) renderer->rootBone = bones.front();
    renderer->SetBones(std::move(bones));
    renderer->SetInverseBindMatrices(skin.inverseBind);
    return;
  }
  object.AddComponent<MeshFilter>()->mesh = mesh;
  object.AddComponent<MeshRenderer>()->sharedMaterial = material;
}

}  // namespace

std::shared_ptr<ModelAsset> MakeModelAsset(ModelData data, std::string path) {
  auto asset = std::make_shared<ModelAsset>();
  asset->path = std::move(path);
  asset->data = std::move(data);
  // Reads asset->data, as the `data` parameter has been moved from by now.
  asset->skeleton = asset->data.MakeSkeleton();
  for (AnimationClip& clip : asset->data.clips) PrepareClip(clip);
  for (const ModelMaterial& m : asset->data.materials) {
    auto material = std::make_shared<Material>(m.name);
    material->SetColor("_Color", Color(m.baseColor));
    asset->materials.push_back(std::move(material));
  }
  // Primitives without a material draw with a plain white one (always last).
  asset->materials.push_back(std::make_shared<Material>("Default"));
  asset->materials.back()->SetColor("_Color", Color(1, 1, 1, 1));
  for (const ModelMesh& m : asset->data.meshes) {
    std::vector<std::shared_ptr<Mesh>> primitives;
    // A lone primitive keeps the mesh's name; two primitives of "Body" become "Body.0" and
    // "Body.1".
    for (size_t p = 0; p < m.primitives.size(); ++p)
      primitives.push_back(MakeMesh(
          m.primitives[p], m.primitives.size() == 1 ? m.name : m.name + "." + std::to_string(p)));
    asset->meshes.push_back(std::move(primitives));
  }
  return asset;
}

std::shared_ptr<ModelAsset> LoadModelAsset(const std::filesystem::path& file,
                                           const std::string& path) {
  ModelLoadResult result = LoadModel(file);
  // An empty model means loading failed, so the dereference below is reached only with a value.
  if (!result.model) throw ContentError(result.error);
  return MakeModelAsset(std::move(*result.model), path);
}

// Works in two passes: the first creates an object for every node, the second attaches renderers.
std::shared_ptr<const Prefab> MakeModelPrefab(const std::shared_ptr<const ModelAsset>& asset) {
  auto root = std::make_shared<GameObject>(LastPart(asset->path));
  const ModelData& data = asset->data;
  std::vector<std::shared_ptr<GameObject>> objects;
  objects.reserve(data.nodes.size());
  for (const ModelNode& node : data.nodes) {
    auto object = std::make_shared<GameObject>(node.name);
    // Relies on parents preceding children: the parent's object is already in the list. Nodes
    // without a parent hang under the extra root object.
    GameObject* parent =
        node.parent == kNoBone ? root.get() : objects[static_cast<size_t>(node.parent)].get();
    object->SetParent(parent, false);
    object->SetLocalPosition(node.local.translation);
    object->SetLocalRotation(node.local.rotation);
    object->SetLocalScale(node.local.scale);
    objects.push_back(std::move(object));
  }
  // Starts only once all objects exist, since a skin may name joints that come later in node order
  // than the node using it.
  for (size_t n = 0; n < data.nodes.size(); ++n) {
    const ModelNode& node = data.nodes[n];
    if (node.mesh < 0) continue;
    // A mesh with no primitives falls through to the loop below and adds nothing.
    const size_t primitives = data.meshes[static_cast<size_t>(node.mesh)].primitives.size();
    if (primitives == 1) {
      AddRenderer(*objects[n], *asset, node, 0, objects);
      continue;
    }
    // A renderer draws one mesh: further primitives ride on children of the node.
    for (size_t p = 0; p < primitives; ++p) {
      auto part = std::make_shared<GameObject>(node.name + "." + std::to_string(p));
      part->SetParent(objects[n].get(), false);
      AddRenderer(*part, *asset, node, static_cast<int>(p), objects);
    }
  }
  // A model with neither clips nor skins gets no Animator.
  if (!data.clips.empty() || !data.skins.empty()) root->AddComponent<Animator>()->model = asset;
  return std::make_shared<const Prefab>(asset->path, std::move(root));
}

std::shared_ptr<ModelAsset> LoadModelResource(const std::filesystem::path& file,
                                              const std::string& path, ContentProvider&) {
  return LoadModelAsset(file, path);
}

std::shared_ptr<const Prefab> LoadModelTemplate(const std::string& path, ContentProvider& content) {
  // The cast is unchecked and relies on the typeid in the request matching the type the loader
  // returns.
  auto asset =
      std::static_pointer_cast<const ModelAsset>(content.LoadResource(typeid(ModelAsset), path));
  return MakeModelPrefab(asset);
}

}  // namespace ink
