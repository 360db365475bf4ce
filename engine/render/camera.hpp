#pragma once
// Cameras: perspective or orthographic, looking along their object's forward (+z). Screen points
// are pixels from the top-left corner of the engine's screen. Works without any GL.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/core/layers.hpp"
#include "engine/math/color.hpp"
#include "engine/render/ray.hpp"

namespace ink {

class Scene;

// What a camera does to the frame before it draws.
enum class CameraClear {
  Sky = 0,         // vertical gradient from skyBottomColor to skyTopColor
  SolidColor = 1,  // backgroundColor
  DepthOnly = 2,   // keep what earlier cameras drew (overlays such as the drawing camera)
  Nothing = 3,
};
INK_ENUM_NAMES(CameraClear, "Sky", "SolidColor", "DepthOnly", "Nothing")

class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  LayerMask cullingMask = LayerMask::All();
  float depth = 0.0f;  // cameras draw in increasing depth order
  CameraClear clearFlags = CameraClear::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  Color skyTopColor{0.36f, 0.60f, 0.90f, 1.0f};
  Color skyBottomColor{0.85f, 0.92f, 1.0f, 1.0f};

  void VisitFields(FieldVisitor& v) override {
    v("fieldOfView", fieldOfView, Range{1, 179});
    v("nearClipPlane", nearClipPlane, Range::Positive(1e6));
    v("farClipPlane", farClipPlane, Range::Positive(1e7));
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize, Range::Positive(1e6));
    v("cullingMask", cullingMask);
    v("depth", depth, Range{-1000, 1000});
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("skyTopColor", skyTopColor);
    v("skyBottomColor", skyBottomColor);
  }

  void Awake() override;

  // Screen size in pixels (the engine's) and width / height.
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  // World to camera space (camera space looks down -z, GL style).
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  // The ray from the camera through a screen point (pixels from the top-left).
  Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
  // Pixels from the top-left, and z = distance in front of the camera along its forward.
  glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
  // The world point at screen (x, y) pixels and z units in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

  // The enabled camera tagged "MainCamera" in the active scene (then the kept objects), or null.
  // Once found it stays the answer while it is enabled and tagged, even if another is enabled.
  static Camera* Main(Engine& engine);
};

}  // namespace ink
