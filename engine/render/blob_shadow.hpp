#pragma once
// A cheap shadow: a soft dark disc lying flat under its object (characters, enemies).
#include "engine/core/component.hpp"

namespace ink {

class BlobShadow final : public Component {
 public:
  float radius = 0.5f;
  float opacity = 0.35f;
  // Height of the disc relative to the object's position (its feet are usually at 0).
  float heightOffset = 0.02f;

  void VisitFields(FieldVisitor& v) override {
    v("radius", radius, Range{0, 1000});
    v("opacity", opacity, Range{0, 1});
    v("heightOffset", heightOffset);
  }
};

}  // namespace ink
