#pragma once
// Tweens of a scene object's transform; the object is the target (KillTweensOf(object)).
// Rotations given as Euler angles in degrees.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/tween.hpp"

namespace ink {

class GameObject;

enum class RotateMode {
  Fast,           // the shortest way to the target rotation: never beyond 360 degrees
  FastBeyond360,  // each Euler angle runs to the given value, full turns included
  Shortest = Fast,
};

Tween DOMove(GameObject& object, const glm::vec3& to, float duration);
Tween DOMoveX(GameObject& object, float to, float duration);
Tween DOMoveY(GameObject& object, float to, float duration);
Tween DOMoveZ(GameObject& object, float to, float duration);
Tween DOLocalMove(GameObject& object, const glm::vec3& to, float duration);
Tween DOLocalMoveX(GameObject& object, float to, float duration);
Tween DOLocalMoveY(GameObject& object, float to, float duration);
Tween DOLocalMoveZ(GameObject& object, float to, float duration);

// Local scale.
Tween DOScale(GameObject& object, const glm::vec3& to, float duration);
Tween DOScale(GameObject& object, float to, float duration);

// World (DORotate) and local (DOLocalRotate) rotation.
Tween DORotate(GameObject& object, const glm::vec3& degrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(GameObject& object, const glm::vec3& degrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(GameObject& object, const glm::quat& to, float duration);
Tween DOLocalRotateQuaternion(GameObject& object, const glm::quat& to, float duration);
// Turns the object to look at `worldPoint` (as seen from where it is when the tween starts).
Tween DOLookAt(GameObject& object, const glm::vec3& worldPoint, float duration,
               const glm::vec3& up = {0, 1, 0});

}  // namespace ink
