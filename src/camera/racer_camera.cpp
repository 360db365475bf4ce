/*
 * Once a frame the main camera is aimed at the followed body, then the rig is moved and turned
 * toward it. Pose changes run beside this as a coroutine on physics steps, and body switches as a
 * tween. They share `transition`, which holds back the per-frame aiming, and `offset`, the aim
 * point's shift from the body, which a timed pose change blends toward `targetOffset`. The field
 * reader at the end fills the camera locations that the pose changes pick from.
 */
#include "src/camera/racer_camera.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/transform_tweens.hpp"

namespace ink::game {

namespace {

bool AllFinite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// An enum value outside the name table is logged as "unnamed" instead of reading past its end.
void RacerCamera::Warn(const CameraLocation& location, const char* what) {
  const auto names = FieldEnumNames(location.cameraType);
  const auto index = static_cast<size_t>(location.cameraType);
  const std::string_view name = index < names.size() ? names[index] : "unnamed";
  GetEngine().GetLog().Warning(
      "RacerCamera: the {} camera location's {} are not numbers; the "
      "camera keeps its own",
      name, what);
}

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
  v("detached", detached);
  v("onSlowmoEvent", onSlowmoEvent);
  v("revolve", revolve);
  v("cameraLocations", cameraLocations);
}

// With no body everything here rests, `revolve` included.
void RacerCamera::LateUpdate() {
  GameObject* body = playerBody.Get();
  if (!body) return;
  // During a pose change LocalTransition does the aiming itself, after it has placed the camera
  // for that step.
  if (lookAt && !transition) {
    if (Camera* main = Camera::Main(GetEngine()))
      main->GetGameObject().LookAt(body->Position() + offset, {0, 1, 0});
  }
  if (follow) FollowBody(*body);
  if (rotate) RotateWithBody(*body);
  if (revolve) GetGameObject().Rotate({0, Time().deltaTime * 10.0f, 0}, Space::Self);
}

// `cameraVelocity` carries the damping speed from one frame to the next, so it must persist
// between calls.
void RacerCamera::FollowBody(GameObject& body) {
  GameObject& rig = GetGameObject();
  rig.SetPosition(SmoothDamp(rig.Position(), body.Position(), cameraVelocity, cameraSmoothTime,
                             Time().deltaTime));
}

void RacerCamera::RotateWithBody(GameObject& body) {
  // A fixed share per frame, not scaled by the frame time.
  glm::quat q = Slerp(GetGameObject().Rotation(), body.Rotation(), 0.12f);
  // A 90 degree turn about y has w = y = 0.707; with y locked only w is left, which normalises to
  // no rotation.
  if (lockXRotation) q.x = 0.0f;
  if (lockYRotation) q.y = 0.0f;
  if (lockZRotation) q.z = 0.0f;
  // With components gone the quaternion is no longer a rotation until it is normalised; with
  // all of them gone (a half turn about a locked axis) there is no rotation left to take.
  const float length = glm::length(q);
  // Written as a negation so that a NaN length also leaves the rig's rotation alone.
  if (!(length > 1e-6f)) return;
  GetGameObject().SetRotation(q / length);
}

// Clearing `playerBody` idles LateUpdate while the tween turns the camera. The target point is
// taken once at the start, so movement of the new body during the 0.3 s is not tracked.
void RacerCamera::SwitchPlayer(GameObject* newTransform) {
  transition = true;
  playerBody = nullptr;
  Camera* main = Camera::Main(GetEngine());
  if (!newTransform || !main) {
    // Nothing to turn to: hand the focus over at once rather than leave the rig without a body.
    transition = false;
    playerBody = newTransform;
    follow = newTransform != nullptr;
    return;
  }
  // The tween can outlive the rig or the body, so it holds Refs and tests the rig before touching
  // it.
  Ref<GameObject> next(newTransform);
  Ref<RacerCamera> self(this);
  DOLookAt(main->GetGameObject(), newTransform->Position() + offset, 0.3f).OnComplete([self, next] {
    if (!self) return;
    self->transition = false;
    self->playerBody = next;
    self->follow = true;
  });
}

// Leaves `follow` and `transition` as they are; null stops the per-frame work.
void RacerCamera::SwitchFocusedObject(GameObject* objectToFocus) {
  playerBody = objectToFocus;
}

void RacerCamera::SwitchCamera(CameraType type, bool tween, float tweenDuration,
                               std::function<void()> callback) {
  for (const CameraLocation& location : cameraLocations) {
    if (location.cameraType != type) continue;
    // The callback is moved away here, so the loop must end with the first match. Without a match
    // it is never called.
    StartRoutine(LocalTransition(location, tween ? tweenDuration : 0.0f, std::move(callback)));
    return;
  }
}

// The location is taken by value because the coroutine goes on using and correcting it after
// SwitchCamera has returned.
Routine RacerCamera::LocalTransition(CameraLocation cameraLocation, float duration,
                                     std::function<void()> callback) {
  Camera* main = Camera::Main(GetEngine());
  if (!main) co_return;
  // Weak: the camera may go with the scene while the transition waits.
  Ref<GameObject> camera(&main->GetGameObject());
  transition = true;
  // A broken value would put NaN into the camera and blank the picture: keep the old pose part.
  if (!AllFinite(cameraLocation.rotation)) {
    Warn(cameraLocation, "angles");
    cameraLocation.rotation = QuatToEuler(camera->LocalRotation());
  }
  if (!AllFinite(cameraLocation.position)) {
    Warn(cameraLocation, "position");
    cameraLocation.position = camera->LocalPosition();
  }
  const glm::quat endRotation = EulerToQuat(cameraLocation.rotation);
  // A negative or broken duration places the camera at once, as a zero one does.
  if (!(duration > 0.0f)) {
    // This path leaves `offset` unchanged; only a timed move blends it.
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
    // Advances by the physics step because the loop resumes once per physics step, not once per
    // frame.
    elapsed += Time().fixedDeltaTime;
    // The last step may overshoot: 0.05 s in steps of 0.02 s ends at 0.06, and the clamp turns 1.2
    // into 1, landing exactly on the end pose.
    const float t = Clamp01(elapsed / duration);
    camera->SetLocalPosition(startPosition + (cameraLocation.position - startPosition) * t);
    camera->SetLocalRotation(Nlerp(startRotation, endRotation, t));
    offset = startOffset + (targetOffset - startOffset) * t;
    // Replaces the blended rotation, so with `lookAt` set and a body present the location's angles
    // do not show. It comes after the position and `offset` updates to aim from this step's
    // values.
    if (lookAt && playerBody) camera->LookAt(playerBody->Position() + offset, {0, 1, 0});
    co_await NextPhysicsStep{};
  }
  // The callback runs while `transition` is still set.
  if (callback) callback();
  transition = false;
}

}  // namespace ink::game

namespace ink {

using game::RacerCamera;

// Keys may come in any order, and an absent one leaves its member as it was.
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
      // Puts the key in front of the inner message, so a bad value reads as "position": followed
      // by the reason.
      throw ContentError("\"" + std::string(key) + "\": " + e.what());
    }
  });
}

}  // namespace ink
