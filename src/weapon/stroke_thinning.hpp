#pragma once
// Thinning of a drawn stroke before it becomes a blade: close to the start of a stroke the finger
// leaves many points a short way apart, and every second one of those is dropped.

#include <glm/vec3.hpp>
#include <vector>

namespace ink::game {

// Points closer than this (in world units, before the blade is scaled) to the point being
// looked at are thinned out.
inline constexpr float kStrokeThinningDistance = 4.0f;

// The stroke's points with the near duplicates removed. The first point and the last two are
// always kept; a stroke of three points or fewer comes back unchanged.
std::vector<glm::vec3> ThinStroke(const std::vector<glm::vec3>& points);

}  // namespace ink::game
