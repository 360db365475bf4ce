#include "engine/render/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/system.hpp"
#include "engine/render/render_system.hpp"

namespace ink {

void Camera::Awake() {
  // A scene with a camera draws: make sure its render system exists.
  GetScene().GetSystem<RenderSystem>();
}

int Camera::PixelWidth() const {
  return GetEngine().ScreenWidth();
}
int Camera::PixelHeight() const {
  return GetEngine().ScreenHeight();
}

float Camera::Aspect() const {
  const int h = PixelHeight();
  return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  // The object's frame looks along +z; GL's camera space looks along -z, so flip z.
  const GameObject& object = GetGameObject();
  const glm::mat4 rigid =
      glm::translate(glm::mat4(1.0f), object.Position()) * glm::mat4_cast(object.Rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(rigid);
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
  const glm::vec3 nearPoint = ScreenToWorldPoint({screenPoint, nearClipPlane});
  if (orthographic) return {nearPoint, GetGameObject().Forward()};
  const glm::vec3 origin = GetGameObject().Position();
  return {origin, glm::normalize(nearPoint - origin)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(worldPoint, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  const float width = static_cast<float>(PixelWidth()), height = static_cast<float>(PixelHeight());
  return {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height, -view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
  const float width = static_cast<float>(PixelWidth()), height = static_cast<float>(PixelHeight());
  const glm::vec2 ndc{screenPoint.x / width * 2.0f - 1.0f, 1.0f - screenPoint.y / height * 2.0f};
  const float distance = screenPoint.z;
  glm::vec3 view;
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * Aspect();
    view = {ndc.x * w, ndc.y * h, -distance};
  } else {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    view = {ndc.x * tanHalf * Aspect() * distance, ndc.y * tanHalf * distance, -distance};
  }
  return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(view, 1.0f));
}

namespace {

// The main camera last found for one scene. Cameras are looked for every frame by the camera
// rig, the HUD and the bot, and a walk over every component of a level with its characters'
// bones is the costliest thing they would do; the one found stays the answer while it is still
// there, enabled and tagged.
class MainCameraCache final : public System {
 public:
  explicit MainCameraCache(Scene& /*scene*/) {}
  Ref<Camera> camera;
};

bool IsMain(const Camera& camera) {
  return camera.IsActiveAndEnabled() && camera.GetGameObject().CompareTag("MainCamera");
}

}  // namespace

Camera* Camera::Main(Engine& engine) {
  MainCameraCache& cache = engine.ActiveScene().GetSystem<MainCameraCache>();
  if (Camera* cached = cache.camera.Get(); cached && IsMain(*cached)) return cached;
  cache.camera = nullptr;
  for (Camera* camera : engine.FindObjectsOfType<Camera>())
    if (camera->GetGameObject().CompareTag("MainCamera")) {
      cache.camera = camera;
      return camera;
    }
  return nullptr;
}

}  // namespace ink
