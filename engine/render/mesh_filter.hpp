#pragma once
// Holds the mesh that the mesh renderer on the same object draws.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/render/mesh.hpp"

namespace ink {

class MeshFilter final : public Component {
 public:
  // Shared with every other filter that holds the same mesh (content: a mesh resource path).
  std::shared_ptr<Mesh> mesh;

  std::shared_ptr<Mesh>& sharedMesh() { return mesh; }
  void VisitFields(FieldVisitor& v) override { v("mesh", mesh); }
};

}  // namespace ink
