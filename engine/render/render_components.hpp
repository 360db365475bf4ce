#pragma once
// Wiring for the app and the content library: the render component names content uses, and the
// loaders of the render resources (materials and meshes, by content path).
#include <memory>

#include "engine/core/fields.hpp"
#include "engine/core/registry.hpp"

namespace ink {

class Material;
class Mesh;

// Registers MeshFilter, MeshRenderer, SkinnedMeshRenderer, LineRenderer, Camera, Light,
// ParticleSystem, BlobShadow.
void RegisterRenderComponents(ComponentRegistry& registry);

// For ContentLibrary::AddResourceLoader<Material> / <Mesh>.
std::shared_ptr<Material> LoadMaterialResource(const FieldValue& json, LoadContext& context);
std::shared_ptr<Mesh> LoadMeshResource(const FieldValue& json, LoadContext& context);

}  // namespace ink
