/*
 * Connects the render module to content loading: it registers the component types by name and
 * passes material and mesh JSON to their readers.
 */
#include "engine/render/render_components.hpp"

#include "engine/render/blob_shadow.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"

namespace ink {

// Each string is the name its type is registered under, so renaming one affects whatever looks the
// component up by it.
void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add<MeshFilter>("MeshFilter");
  registry.Add<MeshRenderer>("MeshRenderer");
  registry.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Add<LineRenderer>("LineRenderer");
  registry.Add<Camera>("Camera");
  registry.Add<Light>("Light");
  registry.Add<ParticleSystem>("ParticleSystem");
  registry.Add<BlobShadow>("BlobShadow");
}

std::shared_ptr<Material> LoadMaterialResource(const FieldValue& json, LoadContext&) {
  return Material::Read(json);
}

// For {"primitive": "Cube"} this returns the shared built-in mesh, not a copy.
std::shared_ptr<Mesh> LoadMeshResource(const FieldValue& json, LoadContext&) {
  return ReadMesh(json);
}

}  // namespace ink
