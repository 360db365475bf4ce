/*
 * Edits a line's stored points; a write outside the current count is dropped rather than growing
 * the list, so the count has to be set before single points are filled in.
 */
#include "engine/render/line_renderer.hpp"

namespace ink {

void LineRenderer::SetPositionCount(int count) {
  // A negative count would become a huge size_t in the resize.
  if (count < 0) count = 0;
  positions_.resize(static_cast<size_t>(count), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& positions) {
  positions_ = positions;
}

}  // namespace ink
