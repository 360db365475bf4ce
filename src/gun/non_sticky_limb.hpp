#pragma once
// Pins a body part to where it sat in its parent when it first became active, every frame,
// whatever animation or physics did to it.

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"

namespace ink::game {

class NonStickyLimb : public Component {
 public:
  glm::vec3 startPosition{0.0f};

  void Start() override;
  void Update() override;
};

}  // namespace ink::game
