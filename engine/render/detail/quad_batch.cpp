/*
 * Collects quads as four vertices in a row and notes alongside which texture each stretch needs.
 * Runs follow the order of adding and are not merged across a change of texture, so drawing them
 * in order keeps later quads on top. AddRect works out corners and uvs for a flat rectangle and
 * passes them to AddQuad.
 */
#include "engine/render/detail/quad_batch.hpp"

#include <algorithm>
#include <cmath>

namespace ink::render {

uint32_t PackColor(glm::vec4 color) {
  auto channel = [](float v) {
    // Out-of-range values are clamped first, or they would spill into the next channel; 0.5
    // becomes 128.
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return channel(color.x) | channel(color.y) << 8 | channel(color.z) << 16 | channel(color.w) << 24;
}

void QuadBatch::Clear() {
  vertices_.clear();
  runs_.clear();
}

void QuadBatch::AddQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], uint32_t color,
                        QuadShape shape, uint32_t texture, glm::vec2 halfSize, float radius) {
  const glm::vec4 params(static_cast<float>(shape), halfSize.x, halfSize.y, radius);
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color, params});
  // The vertices are already in, so this quad's index is QuadCount() - 1; its count starts at 0
  // for the increment below. Textures 7, 7, 0, 7 make three runs.
  if (runs_.empty() || runs_.back().texture != texture)
    runs_.push_back({texture, QuadCount() - 1, 0});
  ++runs_.back().quadCount;
}

void QuadBatch::AddQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4],
                        const uint32_t (&colors)[4], QuadShape shape, uint32_t texture) {
  const glm::vec4 params(static_cast<float>(shape), 0, 0, 0);
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], colors[i], params});
  if (runs_.empty() || runs_.back().texture != texture)
    runs_.push_back({texture, QuadCount() - 1, 0});
  ++runs_.back().quadCount;
}

void QuadBatch::AddRect(glm::vec2 min, glm::vec2 max, uint32_t color, QuadShape shape,
                        uint32_t texture, glm::vec2 uvMin, glm::vec2 uvMax, float radius) {
  const glm::vec3 corners[4] = {
      {min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
  glm::vec2 uvs[4] = {
      {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
  glm::vec2 halfSize{};
  if (shape == QuadShape::kRoundedRect || shape == QuadShape::kDisc ||
      shape == QuadShape::kSoftDisc) {
    // These shapes measure their edge in -1..1 quad coordinates.
    uvs[0] = {-1, -1};
    uvs[1] = {1, -1};
    uvs[2] = {1, 1};
    uvs[3] = {-1, 1};
    // Half the size in pixels relates the -1..1 coordinates to the radius, which is in pixels too:
    // a 200 x 100 rectangle gives 100, 50.
    halfSize = (max - min) * 0.5f;
  }
  AddQuad(corners, uvs, color, shape, texture, halfSize, radius);
}

}  // namespace ink::render
