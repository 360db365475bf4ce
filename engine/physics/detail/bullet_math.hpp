// Conversions between the engine's GLM values and Bullet's. Private to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace ink::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// A rigid placement (no scale): what Bullet simulates.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Pose ToPose(const btTransform& t) {
  return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

}  // namespace ink::physics_detail
