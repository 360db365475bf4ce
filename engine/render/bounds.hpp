#pragma once
// An axis-aligned box: centre and half extents (renderer and mesh bounds).
#include <algorithm>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace ink {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }
  bool Contains(const glm::vec3& p) const {
    const glm::vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  // Grows the box to hold `p`.
  void Encapsulate(const glm::vec3& p) {
    *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p));
  }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
  }
  // The box around this box carried through `m` (exact for the corners, so it may grow).
  Bounds Transformed(const glm::mat4& m) const {
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 e{0.0f};
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * extents[col];
    return {c, e};
  }
};

}  // namespace ink
