#pragma once
// Draws the mesh of the object's mesh filter with a material.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/render/bounds.hpp"
#include "engine/render/material.hpp"

namespace ink {

class MeshRenderer final : public Component {
 public:
  // The material shared with other renderers (content: a material resource path).
  std::shared_ptr<Material> sharedMaterial;

  // This renderer's own material: on first call a copy of the shared one replaces it here, so
  // changes affect only this renderer.
  Material* material();
  // Draws with `m` from now on; a later material() call makes this renderer's own copy of it.
  void SetMaterial(std::shared_ptr<Material> m);

  // World-space box around the mesh (a zero box at the object's position without a mesh).
  Bounds GetBounds() const;

  void VisitFields(FieldVisitor& v) override { v("sharedMaterial", sharedMaterial); }

 private:
  bool ownsInstance_ = false;
};

}  // namespace ink
