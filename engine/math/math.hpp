#pragma once
// The engine's math conventions on top of GLM:
// - Euler angles in degrees, applied z, then x, then y, about the parent's axes.
// - Vectors are equal when their difference is shorter than 1e-5.
// - Look rotation, nlerp/slerp, rotate-towards and critically damped smoothing.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ink {

inline constexpr float kVectorEpsilon = 1e-5f;

// Engine vector equality: |a - b| < 1e-5.
bool Approximately(const glm::vec3& a, const glm::vec3& b);
bool Approximately(const glm::vec2& a, const glm::vec2& b);

// Rotation from Euler angles in degrees (z first, then x, then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
// Euler angles in degrees, each in [0, 360), that EulerToQuat maps back to q.
glm::vec3 QuatToEuler(const glm::quat& q);

// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

// Angle in degrees between two rotations.
float Angle(const glm::quat& a, const glm::quat& b);
// Angle in degrees between two directions (0 when either is zero).
float Angle(const glm::vec3& a, const glm::vec3& b);

// Normalised linear and spherical interpolation along the shorter arc; t clamped to 0..1.
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
// Turns `from` towards `to` by at most maxDegrees.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// v of unit length, or `fallback` when v is too short to have a direction (never NaN).
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback = glm::vec3(0.0f));
// Moves towards target by at most maxDelta.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);

// Critically damped smoothing towards target; `velocity` is the caller's running state.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float dt, float maxSpeed = 1e30f);

// Translation-rotation-scale matrix.
glm::mat4 TRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);

}  // namespace ink
