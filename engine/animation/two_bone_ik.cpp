#include "engine/animation/two_bone_ik.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/math/math.hpp"

namespace ink {
namespace {

constexpr float kTiny = 1e-6f;

// Any unit vector perpendicular to v (|v| > 0).
glm::vec3 Perpendicular(const glm::vec3& v) {
  const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}

// The part of v at right angles to unit axis, normalised; zero when v lies along the axis.
glm::vec3 Across(const glm::vec3& v, const glm::vec3& axis) {
  const glm::vec3 p = v - axis * glm::dot(v, axis);
  const float len = glm::length(p);
  return len > kTiny ? p / len : glm::vec3(0.0f);
}

// Shortest rotation taking direction a onto direction b.
glm::quat FromTo(const glm::vec3& a, const glm::vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < kTiny || lb < kTiny) return glm::quat(1, 0, 0, 0);
  const glm::vec3 u = a / la, v = b / lb;
  const float d = glm::dot(u, v);
  if (d < -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), Perpendicular(u));
  return glm::rotation(u, v);
}

}  // namespace

TwoBoneIkResult SolveTwoBoneIk(const TwoBoneIkInput& in) {
  const float upperLength = glm::length(in.middle - in.upper);
  const float lowerLength = glm::length(in.end - in.middle);
  glm::vec3 toTarget = in.target - in.upper;
  float distance = glm::length(toTarget);
  const glm::vec3 direction =
      distance > kTiny ? toTarget / distance
                       : (glm::length(in.end - in.upper) > kTiny ? glm::normalize(in.end - in.upper)
                                                                 : glm::vec3(0, -1, 0));
  const float reach = upperLength + lowerLength;
  const float shortest = std::abs(upperLength - lowerLength);
  const bool reached = distance <= reach + 1e-5f && distance >= shortest - 1e-5f;
  distance = std::clamp(distance, shortest, reach);

  // The bend plane: towards the hint, else the way the chain bends now, else any side.
  glm::vec3 bend = Across(in.bendHint - in.upper, direction);
  if (glm::length(bend) < 0.5f) bend = Across(in.middle - in.upper, direction);
  if (glm::length(bend) < 0.5f) bend = Perpendicular(direction);

  // Law of cosines: how far along the target line the middle joint sits, and how far out.
  const float along =
      distance > kTiny
          ? (upperLength * upperLength - lowerLength * lowerLength + distance * distance) /
                (2.0f * distance)
          : 0.0f;
  const float out = std::sqrt(std::max(0.0f, upperLength * upperLength - along * along));
  const glm::vec3 middle = in.upper + direction * along + bend * out;
  const glm::vec3 end = in.upper + direction * distance;

  const glm::quat upperTurn = FromTo(in.middle - in.upper, middle - in.upper);
  const glm::quat lowerTurn = FromTo(upperTurn * (in.end - in.middle), end - middle);

  TwoBoneIkResult r;
  r.reached = reached;
  const float w = Clamp01(in.weight);
  const glm::quat solvedUpper = glm::normalize(upperTurn * in.upperRotation);
  const glm::quat solvedMiddle = glm::normalize(lowerTurn * upperTurn * in.middleRotation);
  const glm::quat solvedEnd = in.targetRotation
                                  ? glm::normalize(*in.targetRotation)
                                  : glm::normalize(lowerTurn * upperTurn * in.endRotation);
  r.upperRotation = Slerp(in.upperRotation, solvedUpper, w);
  r.middleRotation = Slerp(in.middleRotation, solvedMiddle, w);
  r.endRotation = Slerp(in.endRotation, solvedEnd, w);
  return r;
}

}  // namespace ink
