#pragma once
// The scene's pointer handling for its canvases: ray casts against the canvas elements, and, once
// per frame after the every-frame hooks, the primary pointer's press and release turned into
// pointer-down calls and button clicks. Canvases register themselves when created.

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/system.hpp"

namespace ink {

class Scene;
class Canvas;
class Graphic;
class Button;
class GameObject;

class CanvasSystem final : public System {
 public:
  explicit CanvasSystem(Scene& scene)
      : System({{Phase::AfterUpdate, system_rank::kCanvasPointer}}), scene_(scene) {}

  // Every graphic under the point (pixels from the top-left) that is a ray-cast target, active
  // and not below a canvas group that lets rays through; topmost first: higher sorting order
  // first, then later in drawing order first.
  std::vector<Graphic*> RaycastAll(glm::vec2 pixels);
  bool IsPointerOverUI(glm::vec2 pixels);

  // The active root canvases in drawing order (sorting order, then creation order).
  std::vector<Canvas*> RootCanvases();
  void Register(Canvas* canvas);

  // This frame's press and release turned into pointer-down calls and clicks.
  void AfterUpdate(float dt);
  void Run(Phase, float dt) override { AfterUpdate(dt); }

 private:
  void Press(glm::vec2 position);
  void Release(glm::vec2 position);

  Scene& scene_;
  std::vector<Ref<Canvas>> canvases_;
  Ref<Button> pressed_;
};

}  // namespace ink
