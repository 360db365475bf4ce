#include "engine/render/mesh_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/mesh_filter.hpp"

namespace ink {

Material* MeshRenderer::material() {
  if (!ownsInstance_) {
    // The instance keeps the shared material's name, as a copy made for this renderer.
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                    : std::make_shared<Material>("Default");
    ownsInstance_ = true;
  }
  return sharedMaterial.get();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  // Like any shared material: the next material() call copies it for this renderer.
  sharedMaterial = std::move(m);
  ownsInstance_ = false;
}

Bounds MeshRenderer::GetBounds() const {
  const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->mesh) return {gameObject().Position(), glm::vec3(0.0f)};
  return filter->mesh->GetBounds().Transformed(gameObject().LocalToWorldMatrix());
}

}  // namespace ink
