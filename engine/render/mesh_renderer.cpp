#include "engine/render/mesh_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/detail/material_instance.hpp"
#include "engine/render/mesh_filter.hpp"

namespace ink {

Material* MeshRenderer::material() {
  return render::OwnMaterial(sharedMaterial, ownsInstance_);
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  // Like any shared material: the next material() call copies it for this renderer.
  sharedMaterial = std::move(m);
  ownsInstance_ = false;
}

Bounds MeshRenderer::GetBounds() const {
  const MeshFilter* filter = GetGameObject().GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->mesh) return {GetGameObject().Position(), glm::vec3(0.0f)};
  return filter->mesh->GetBounds().Transformed(GetGameObject().LocalToWorldMatrix());
}

}  // namespace ink
