#pragma once
// Quads built on the CPU every frame (canvas, text, line ribbons, particles, blob shadows) and
// drawn by the batch shader in runs that share one texture.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ink::render {

// What the batch fragment shader does with a quad (matches batch.frag).
enum class QuadShape : uint8_t {
  kSolid = 0,
  kGlyph = 1,
  kSprite = 2,
  kSoftDisc = 3,  // fades from the centre out (blob shadows)
  kRoundedRect = 4,
  kDisc = 5,  // solid with a smooth rim (particles)
};

// RGBA, 8 bits per channel, in memory order r, g, b, a.
uint32_t PackColor(glm::vec4 color);

struct BatchVertex {
  glm::vec3 position;
  glm::vec2 uv;
  uint32_t color;
  glm::vec4 params;  // x: shape, yz: half size in pixels (rounded rectangles), w: corner radius
};

// Consecutive quads drawn with one texture (0 = none).
struct BatchRun {
  uint32_t texture = 0;
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};

class QuadBatch {
 public:
  void Clear();
  // Corners in order: top-left, top-right, bottom-right, bottom-left (any winding is drawn).
  void AddQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], uint32_t color,
               QuadShape shape, uint32_t texture = 0, glm::vec2 halfSize = {}, float radius = 0);
  // Same, with one colour per corner (line ribbons fading along their length).
  void AddQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4],
               const uint32_t (&colors)[4], QuadShape shape, uint32_t texture = 0);
  // An axis-aligned screen rectangle, uv from (0,0) top-left to (1,1) bottom-right unless given.
  void AddRect(glm::vec2 min, glm::vec2 max, uint32_t color, QuadShape shape, uint32_t texture = 0,
               glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1}, float radius = 0);

  const std::vector<BatchVertex>& Vertices() const { return vertices_; }
  const std::vector<BatchRun>& Runs() const { return runs_; }
  uint32_t QuadCount() const { return static_cast<uint32_t>(vertices_.size() / 4); }
  bool Empty() const { return vertices_.empty(); }

 private:
  std::vector<BatchVertex> vertices_;
  std::vector<BatchRun> runs_;
};

}  // namespace ink::render
