/*
 * Each frame turns both the object's offset from the target and its own rotation by the same small
 * step, keeping distance and relative facing.
 */
#include "src/camera/rotate_around_it.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.hpp"

namespace ink::game {

void RotateAroundIt::Update() {
  if (!target) return;
  const glm::vec3 pivot = target->Position();
  const glm::quat turn =
      glm::angleAxis(glm::radians(Time().deltaTime * kDegreesPerSecond), glm::vec3(0, 1, 0));
  GameObject& self = GetGameObject();
  self.SetPositionAndRotation(pivot + turn * (self.Position() - pivot), turn * self.Rotation());
}

}  // namespace ink::game
