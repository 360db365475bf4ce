/*
 * Rotation, smoothing and interpolation helpers. Angles go in and out in degrees, and Euler angles
 * turn about z first, then x, then y, an order that EulerToQuat and QuatToEuler must share.
 * Degenerate input such as a zero direction, equal bounds or a vanishing angle has its own branch
 * instead of a division by zero, and the blend functions clamp t to 0..1.
 */
#include "engine/math/math.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/color.hpp"

namespace ink {
namespace {

float WrapDegrees(float d) {
  // fmod keeps the sign: -450 gives -90 here and 270 after the next step.
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod of a value just below 0 can round up to exactly 360.
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

bool Approximately(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(a - b) < kVectorEpsilon;
}
bool Approximately(const glm::vec2& a, const glm::vec2& b) {
  return glm::length(a - b) < kVectorEpsilon;
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Extrinsic z, x, y: the last rotation applied stands leftmost.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // This entry is -sin(x). The entries used for y and z below all carry a factor cos(x), which
  // cancels in atan2.
  const float r12 = m[2][1];
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = 90 or -90 degrees cos(x) is almost zero and those entries are mostly rounding noise;
  // y and z then turn about the same axis and cannot be told apart.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the whole turn about the vertical into y.
    z = 0.0f;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 z = forward / len;
  // Forward (0, 0, 1) with up (0, 1, 0) gives x = (1, 0, 0) and y = (0, 1, 0), the identity.
  // Forward is kept exactly, and up only chooses the roll.
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Up parallel to forward: pick any perpendicular right axis.
    x = glm::cross(std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
  }
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
  // atan2 of the relative rotation stays precise for tiny angles, unlike acos of the dot.
  const glm::quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  // s is the sine and d.w the cosine of half the angle, up to sign; abs treats q and -q as the
  // same rotation, so the result stays within 0 to 180.
  const float s = glm::length(glm::vec3(d.x, d.y, d.z));
  return glm::degrees(2.0f * std::atan2(s, std::abs(d.w)));
}

float Angle(const glm::vec3& a, const glm::vec3& b) {
  const float denom = glm::length(a) * glm::length(b);
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos would return NaN.
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)));
}

glm::quat Nlerp(const glm::quat& a, const glm::quat& bIn, float t) {
  t = Clamp01(t);
  // b and -b are the same rotation; the sign nearer to a takes the shorter way round.
  const glm::quat b = glm::dot(a, bIn) < 0 ? -bIn : bIn;
  return glm::normalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t,
                                  a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle < 1e-6f) return to;
  // 90 degrees apart with maxDegrees 30 gives t = 1/3, a turn of 30 degrees; a limit above the
  // angle stops at the target.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  const glm::vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDelta || dist < 1e-12f) return target;
  return current + d / dist * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  // Follows a critically damped spring, with e standing in for exp(-x). Velocity carries over
  // between calls, so the caller keeps one per smoothed value. From 0 towards 10 with velocity 0,
  // smoothTime 1, dt 0.5 and maxSpeed at least 10, x is 1, e about 0.368, the result about 2.63
  // and the new velocity about 7.37.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float originalTarget = target;
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never overshoot the target.
  if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
    out = originalTarget;
    velocity = dt > 0 ? (out - originalTarget) / dt : 0.0f;
  }
  return out;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& targetIn, glm::vec3& velocity,
                     float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  glm::vec3 change = current - targetIn;
  const float maxChange = maxSpeed * smoothTime;
  const float len = glm::length(change);
  // Shortens the whole vector rather than each component, which keeps its direction.
  if (len > maxChange) change = change / len * maxChange;
  const glm::vec3 target = current - change;
  const glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  glm::vec3 out = target + (change + temp) * e;
  // Positive once out lies beyond the target in the direction of travel: from 0 to 10, an out of
  // 10.2 gives 10 * 0.2.
  if (glm::dot(targetIn - current, out - targetIn) > 0.0f) {
    out = targetIn;
    velocity = dt > 0 ? (out - targetIn) / dt : glm::vec3(0);
  }
  return out;
}

glm::mat4 TRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  glm::mat4 m = glm::mat4_cast(rotation);
  // Scaling the columns applies scale before rotation: with scale 2, no rotation and position (5,
  // 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
  // Reversed bounds work as well: 15 between 20 and 10 is -5 / -10 = 0.5.
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  // Compares the squared length, so vectors up to about 1e-10 long get the fallback, which is
  // returned without being normalised.
  const float len2 = glm::dot(v, v);
  return len2 > 1e-20f ? v / std::sqrt(len2) : fallback;
}

}  // namespace ink
