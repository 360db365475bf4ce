#pragma once
// Marks a box of a layout object as navigation geometry: walkable ground, or an obstacle that
// is carved out of the walkable area.

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"

namespace ink {

class NavMeshSource : public Component {
 public:
  bool walkable = true;    // false: an obstacle agents walk around
  glm::vec3 center{0.0f};  // of the box, in the object's space
  glm::vec3 size{1.0f};

  void VisitFields(FieldVisitor& v) override {
    v("walkable", walkable);
    v("center", center, Range{-1e5, 1e5});
    v("size", size, Range{0, 1e5});
  }
};

}  // namespace ink
