#include "engine/render/render_system.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/graphics.hpp"

namespace ink {

void RenderSystem::Run(Phase, float) {
  Engine& engine = scene_.GetEngine();
  // The active scene's system draws the frame, kept objects included; others stay idle.
  if (&engine.ActiveScene() != &scene_) return;
  Graphics* graphics = engine.FindSystem<Graphics>();
  if (graphics == nullptr || !graphics->IsOpen()) return;
  if (graphics->Rendering()) graphics->RenderNow();
  if (graphics->PictureRequested()) graphics->RenderPictureNow();
}

}  // namespace ink
