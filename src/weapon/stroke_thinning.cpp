#include "src/weapon/stroke_thinning.hpp"

#include <glm/geometric.hpp>

namespace ink::game {

std::vector<glm::vec3> ThinStroke(const std::vector<glm::vec3>& points) {
  std::vector<glm::vec3> source = points;
  const std::vector<glm::vec3>& snapshot = points;  // read while `source` shrinks
  // Signed sizes: "size - 2" must not wrap for strokes of fewer than two points.
  auto lastFree = [&source] { return static_cast<long>(source.size()) - 2; };
  long cursor = 0;
  for (const glm::vec3& p : snapshot) {
    ++cursor;
    for (;;) {
      if (cursor >= lastFree()) break;
      // Measured before the removal: the step below decides on the point that was removed.
      const float d = glm::distance(source[cursor], p);
      if (d < kStrokeThinningDistance) source.erase(source.begin() + cursor);
      if (cursor >= lastFree()) break;
      if (d < kStrokeThinningDistance) {
        ++cursor;
      } else {
        break;
      }
    }
  }
  return source;
}

}  // namespace ink::game
