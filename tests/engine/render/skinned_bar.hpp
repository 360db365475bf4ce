#pragma once
// A two-bone bar for the skinning tests: 2 high along +y, 0.4 thick, in rings at y = 0, 0.5, 1,
// 1.5 and 2. The lower bone (at the origin) moves the rings below 1, the upper bone (a child at
// y = 1) the rings above, and the middle ring follows both by half. Plus the reference the
// renderer must match: every vertex carried by its normalised weights.
#include <glm/matrix.hpp>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"

namespace ink::testing {

inline constexpr float kBarHalfWidth = 0.2f;

// `upperBone` is the bone index the upper rings name (1 unless a test wants another).
inline std::shared_ptr<Mesh> MakeBarMesh(uint16_t upperBone = 1) {
  auto mesh = std::make_shared<Mesh>("Bar");
  std::vector<glm::vec3> vertices;
  std::vector<glm::u16vec4> indices;
  std::vector<glm::vec4> weights;
  const float h = kBarHalfWidth;
  const glm::vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  constexpr int kRings = 5;
  for (int ring = 0; ring < kRings; ++ring) {
    const float y = 0.5f * static_cast<float>(ring);
    for (const glm::vec2& c : corners) {
      vertices.push_back({c.x, y, c.y});
      indices.push_back({0, upperBone, 0, 0});
      weights.push_back(y < 1   ? glm::vec4(1, 0, 0, 0)
                        : y > 1 ? glm::vec4(0, 1, 0, 0)
                                : glm::vec4(0.5f, 0.5f, 0, 0));
    }
  }
  std::vector<uint32_t> triangles;
  for (uint32_t ring = 0; ring + 1 < kRings; ++ring)
    for (uint32_t side = 0; side < 4; ++side) {
      const uint32_t a = ring * 4 + side, b = ring * 4 + (side + 1) % 4;
      const uint32_t c = a + 4, d = b + 4;
      triangles.insert(triangles.end(), {a, c, b, b, c, d});
    }
  const uint32_t top = (kRings - 1) * 4;
  triangles.insert(triangles.end(),
                   {0, 1, 2, 0, 2, 3, top, top + 2, top + 1, top, top + 3, top + 2});
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  mesh->SetBoneInfluences(std::move(indices), std::move(weights));
  return mesh;
}

struct SkinnedBar {
  GameObject* body = nullptr;  // holds the renderer
  GameObject* lower = nullptr;
  GameObject* upper = nullptr;
  SkinnedMeshRenderer* renderer = nullptr;
};

// The bar with its skeleton in `scene`, bound in its rest pose. The renderer sits on its own
// object beside the bones, as a model file lays it out.
inline SkinnedBar AddSkinnedBar(Scene& scene, std::shared_ptr<Material> material,
                                glm::vec3 position = glm::vec3(0.0f)) {
  SkinnedBar bar;
  GameObject* model = scene.CreateObject("Model");
  model->SetPosition(position);
  bar.body = scene.CreateObject("Bar", model);
  bar.lower = scene.CreateObject("Lower", model);
  bar.upper = scene.CreateObject("Upper", bar.lower);
  bar.upper->SetLocalPosition({0, 1, 0});
  bar.renderer = bar.body->AddComponent<SkinnedMeshRenderer>();
  bar.renderer->mesh = MakeBarMesh();
  bar.renderer->sharedMaterial = std::move(material);
  bar.renderer->SetBones({bar.lower, bar.upper});
  bar.renderer->BindToCurrentPose();
  return bar;
}

// Where the renderer must put each vertex: the weighted sum of its bones' placements of it
// (weights normalised; a missing bone or one past the palette holds its vertices in the bind
// pose on the renderer's object; a missing inverse bind matrix is the identity).
inline std::vector<glm::vec3> SkinnedVertices(const SkinnedMeshRenderer& renderer) {
  const Mesh& mesh = *renderer.mesh;
  const glm::mat4& self = renderer.GetGameObject().LocalToWorldMatrix();
  std::vector<glm::vec3> out;
  for (size_t v = 0; v < mesh.VertexCount(); ++v) {
    const glm::vec4 p(mesh.Vertices()[v], 1.0f);
    glm::vec4 weights = mesh.BoneWeights()[v];
    glm::vec3 sum(0.0f);
    float total = 0;
    for (int k = 0; k < 4; ++k) {
      const size_t bone = mesh.BoneIndices()[v][k];
      if (bone >= kMaxSkinBones) weights[k] = 0;
      total += weights[k];
    }
    for (int k = 0; k < 4; ++k) {
      if (weights[k] <= 0) continue;
      const size_t bone = mesh.BoneIndices()[v][k];
      const GameObject* object =
          bone < renderer.Bones().size() ? renderer.Bones()[bone].Get() : nullptr;
      const auto& inverseBinds = renderer.InverseBindMatrices();
      const glm::mat4 inverseBind = bone < inverseBinds.size() ? inverseBinds[bone] : glm::mat4(1);
      const glm::mat4 m = object != nullptr ? object->LocalToWorldMatrix() * inverseBind : self;
      sum += weights[k] / total * glm::vec3(m * p);
    }
    out.push_back(total > 0 ? sum : glm::vec3(self * p));
  }
  return out;
}

}  // namespace ink::testing
