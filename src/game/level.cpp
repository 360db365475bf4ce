#include "src/game/level.hpp"

#include "engine/render/mesh_renderer.hpp"

namespace ink::game {

void Level::Awake() {
  if (!platform) return;
  auto* renderer = platform->GetComponent<MeshRenderer>();
  // The shared material on purpose: every renderer that uses it takes the layout's colour.
  if (renderer && renderer->sharedMaterial)
    renderer->sharedMaterial->SetColor("_BaseColor", platformColor);
}

}  // namespace ink::game
