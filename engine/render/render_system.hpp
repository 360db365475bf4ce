#pragma once
// The scene's render step: every active camera in depth order with its culling mask, meshes with
// their renderers' materials, blob shadows, lines and particles, then the canvas over the scene.
// Draws only when the run has an open Graphics device; otherwise it costs nothing.
#include "engine/core/system.hpp"

namespace ink {

class Scene;

class RenderSystem final : public System {
 public:
  explicit RenderSystem(Scene& scene)
      : System({{Phase::Render, system_rank::kSceneRenderer}}), scene_(scene) {}
  void Run(Phase, float dt) override;

 private:
  Scene& scene_;
};

}  // namespace ink
