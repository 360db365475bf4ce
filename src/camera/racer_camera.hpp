#pragma once
// The camera rig: carries the main camera, follows the player's body after all per-frame work
// (position smoothed, rotation eased in with per-axis locks, camera aimed at the body) and moves
// the main camera, relative to the rig, between the fixed launch, play and end locations.

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"

namespace ink::game {

class RacerCamera : public Component {
 public:
  enum class CameraType { LAUNCH = 0, MOVE = 1, END = 2 };
  INK_NESTED_ENUM_NAMES(CameraType, "LAUNCH", "MOVE", "END")

  // A local pose of the main camera under the rig. Content:
  //   {"cameraType": "LAUNCH", "position": [0, 6, -8], "rotation": [25, 0, 0]}
  struct CameraLocation {
    CameraType cameraType = CameraType::LAUNCH;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler angles in degrees
  };

  bool lockYRotation = false;
  bool lockZRotation = false;
  bool lockXRotation = false;
  Ref<GameObject> playerBody;
  float cameraSmoothTime = 0.05f;
  glm::vec3 cameraVelocity{0.0f};
  bool lookAt = false;
  glm::vec3 offset{0.0f};
  glm::vec3 targetOffset{0.0f};
  bool follow = false;
  bool rotate = false;
  bool detached = false;  // kept for content; nothing reads it
  Event<> onSlowmoEvent;
  bool revolve = false;  // spin the rig about its own vertical axis
  std::vector<CameraLocation> cameraLocations;
  bool transition = false;  // a location transition or a body switch is running

  // Properties over the fields, for scene bindings.
  void PlayerBody(GameObject* body) { playerBody = body; }
  bool& LookAt() { return lookAt; }
  glm::vec3& Offset() { return offset; }
  glm::vec3& TargetOffset() { return targetOffset; }
  bool& Follow() { return follow; }
  bool& Rotate() { return rotate; }

  void VisitFields(FieldVisitor& v) override;
  void LateUpdate() override;

  // Moves the main camera to the first location of that type: over tweenDuration seconds when
  // tween is set, else at once; then calls callback. Does nothing without such a location.
  void SwitchCamera(CameraType type, bool tween, float tweenDuration,
                    std::function<void()> callback);
  // Hands the focus to another body: the camera turns to it over 0.3 s, then the rig follows it.
  void SwitchPlayer(GameObject* newTransform);
  // Follows another body from now on, without a turn.
  void SwitchFocusedObject(GameObject* objectToFocus);

 private:
  void Warn(const CameraLocation& location, const char* what);
  void FollowBody(GameObject& body);
  void RotateWithBody(GameObject& body);

  Routine LocalTransition(CameraLocation cameraLocation, float duration,
                          std::function<void()> callback);
};

}  // namespace ink::game

// Field reading is the engine's: its traits for the game's types live in its namespace.
template <>
struct ink::FieldTraits<ink::game::RacerCamera::CameraLocation>
    : ink::PlainFieldTraits<ink::game::RacerCamera::CameraLocation> {
  static void Read(ink::game::RacerCamera::CameraLocation& f, const FieldValue& v,
                   LoadContext& ctx);
};
