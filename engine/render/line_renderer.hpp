#pragma once
// A line through a list of points, drawn as a flat ribbon that always faces the camera.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/render/material.hpp"

namespace ink {

class LineRenderer final : public Component {
 public:
  // Points in world space, or in the object's space when useWorldSpace is false.
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  // Optional; its main colour tints the line.
  std::shared_ptr<Material> sharedMaterial;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin, or drops points from the end.
  void SetPositionCount(int count);
  void SetPosition(int index, const glm::vec3& position);
  // The point at an index; the origin for an index out of range.
  glm::vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<glm::vec3>& positions);
  const std::vector<glm::vec3>& Positions() const { return positions_; }
  // One width and one colour for the whole line.
  void SetWidth(float width) { startWidth = endWidth = width; }
  void SetColor(const Color& color) { startColor = endColor = color; }

  void VisitFields(FieldVisitor& v) override {
    v("useWorldSpace", useWorldSpace);
    v("startWidth", startWidth, Range{0, 1000});
    v("endWidth", endWidth, Range{0, 1000});
    v("startColor", startColor);
    v("endColor", endColor);
    v("sharedMaterial", sharedMaterial);
    v("positions", positions_, Range{-1e6, 1e6});
  }

 private:
  std::vector<glm::vec3> positions_;
};

}  // namespace ink
