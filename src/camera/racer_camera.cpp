#include "src/camera/racer_camera.hpp"

#include "engine/core/engine.hpp"
#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"

namespace ink::game {

void RacerCamera::VisitFields(FieldVisitor& v) {
  v("lockYRotation", lockYRotation);
  v("lockZRotation", lockZRotation);
  v("lockXRotation", lockXRotation);
  v("playerBody", playerBody);
  v("cameraSmoothTime", cameraSmoothTime, Range{0, 60});
  v("lookAt", lookAt);
  v("offset", offset);
  v("targetOffset", targetOffset);
  v("follow", follow);
  v("rotate", rotate);
  v("onSlowmoEvent", onSlowmoEvent);
  v("cameraLocations", cameraLocations);
}

void RacerCamera::SwitchCamera(CameraType type, bool tween, float tweenDuration,
                               std::function<void()> callback) {
  for (const CameraLocation& location : cameraLocations) {
    if (location.cameraType != type) continue;
    StartRoutine(LocalTransition(location, tween ? tweenDuration : 0.0f, std::move(callback)));
    return;
  }
}

Routine RacerCamera::LocalTransition(CameraLocation cameraLocation, float duration,
                                     std::function<void()> callback) {
  Camera* main = Camera::Main(GetEngine());
  if (!main) co_return;
  // Weak: the camera may go with the scene while the transition waits.
  Ref<GameObject> camera(&main->GetGameObject());
  transition = true;
  const glm::quat endRotation = EulerToQuat(cameraLocation.rotation);
  if (duration == 0.0f) {
    camera->SetLocalPosition(cameraLocation.position);
    camera->SetLocalRotation(endRotation);
    if (callback) callback();
    transition = false;
    co_return;
  }
  const glm::vec3 startPosition = camera->LocalPosition();
  const glm::quat startRotation = camera->LocalRotation();
  const glm::vec3 startOffset = offset;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    if (!camera) co_return;
    elapsed += Time().fixedDeltaTime;
    const float t = Clamp01(elapsed / duration);
    camera->SetLocalPosition(startPosition + (cameraLocation.position - startPosition) * t);
    camera->SetLocalRotation(Nlerp(startRotation, endRotation, t));
    offset = startOffset + (targetOffset - startOffset) * t;
    if (lookAt && playerBody) camera->LookAt(playerBody->Position() + offset, {0, 1, 0});
    co_await NextPhysicsStep{};
  }
  if (callback) callback();
  transition = false;
}

}  // namespace ink::game

namespace ink {

using game::RacerCamera;

void FieldTraits<RacerCamera::CameraLocation>::Read(RacerCamera::CameraLocation& f,
                                                    const FieldValue& v, LoadContext& ctx) {
  if (!v.IsObject()) throw ContentError("expected a camera location object");
  v.ForEachMember([&](std::string_view key, const FieldValue& value) {
    try {
      if (key == "cameraType")
        FieldTraits<RacerCamera::CameraType>::Read(f.cameraType, value, ctx);
      else if (key == "position")
        FieldTraits<glm::vec3>::Read(f.position, value, ctx);
      else if (key == "rotation")
        FieldTraits<glm::vec3>::Read(f.rotation, value, ctx);
      else
        throw ContentError("unknown key");
    } catch (const ContentError& e) {
      throw ContentError("\"" + std::string(key) + "\": " + e.what());
    }
  });
}

}  // namespace ink
