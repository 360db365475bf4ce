#pragma once
// Triangle meshes: a shared resource that mesh filters point at. Every change moves Version(), so
// the GPU copy is refreshed only when something changed.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/color.hpp"
#include "engine/render/bounds.hpp"

namespace ink {

// The most bones one skinned mesh is drawn with: the size of the GPU's bone palette. Bone indices
// from this on move nothing.
constexpr size_t kMaxSkinBones = 64;

// A box around some of a mesh's vertices; `empty` while it holds none.
struct VertexBox {
  Bounds bounds;
  bool empty = true;

  void Add(const glm::vec3& p) {
    if (empty)
      bounds = {p, glm::vec3(0.0f)};
    else
      bounds.Encapsulate(p);
    empty = false;
  }
};

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);
  // A copy is a new mesh with the same arrays (its own id).
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  std::string name;

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<glm::vec2>& Uvs() const { return uvs_; }
  // Three indices per triangle, counter-clockwise seen from the front.
  const std::vector<uint32_t>& Triangles() const { return triangles_; }

  // Setting vertices recalculates the bounds; normals, colours and uvs are one per vertex or empty.
  void SetVertices(std::vector<glm::vec3> vertices);
  void SetNormals(std::vector<glm::vec3> normals);
  void SetColors(std::vector<Color> colors);
  void SetColors(std::span<const glm::vec4> colors);
  void SetUvs(std::vector<glm::vec2> uvs);
  void SetTriangles(std::vector<uint32_t> triangles);

  // Bone influences for skinned drawing: up to four bones per vertex (indices into the skinned
  // renderer's bone list) with their weights, normalised when drawn. Empty, or one of each per
  // vertex; a vertex whose weights are all zero stays in the bind pose.
  const std::vector<glm::u16vec4>& BoneIndices() const { return boneIndices_; }
  const std::vector<glm::vec4>& BoneWeights() const { return boneWeights_; }
  // Both arrays together; arrays of different lengths are refused (the mesh keeps none).
  void SetBoneInfluences(std::vector<glm::u16vec4> indices, std::vector<glm::vec4> weights);
  // Influences for every vertex (a mesh whose arrays do not match its vertices is drawn rigidly).
  bool HasBoneInfluences() const {
    return !boneWeights_.empty() && boneWeights_.size() == vertices_.size();
  }
  // One more than the highest bone index with a weight (0 without influences).
  size_t BoneCount() const { return boneBoxes_.size(); }
  // Per bone index, the bind-pose box of the vertices that bone moves, and the box of the vertices
  // no bone moves. The skinned renderer carries each box with its bone to bound the posed mesh.
  const std::vector<VertexBox>& BoneBoxes() const { return boneBoxes_; }
  const VertexBox& UnweightedBox() const { return unweightedBox_; }

  // Empties every array.
  void Clear();

  // Smooth normals: area-weighted average of the faces around each vertex.
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& GetBounds() const { return bounds_; }

  size_t VertexCount() const { return vertices_.size(); }
  size_t TriangleCount() const { return triangles_.size() / 3; }

  // Unique for the run (a sort and cache key); Version() changes with every edit.
  uint64_t Id() const { return id_; }
  uint64_t Version() const { return version_; }
  // For edits made outside the setters: tells the renderer to upload again.
  void MarkChanged() { ++version_; }

 private:
  uint64_t id_;
  uint64_t version_ = 1;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<Color> colors_;
  std::vector<glm::vec2> uvs_;
  std::vector<uint32_t> triangles_;
  std::vector<glm::u16vec4> boneIndices_;
  std::vector<glm::vec4> boneWeights_;
  Bounds bounds_;
  std::vector<VertexBox> boneBoxes_;
  VertexBox unweightedBox_;

  void RecalculateBoneBounds();
};

// One part of a combined mesh: its vertices are carried through `transform`.
struct CombineInstance {
  std::shared_ptr<const Mesh> mesh;
  glm::mat4 transform{1.0f};
};

// One mesh holding every instance's triangles, vertices (and normals) transformed by each
// instance's matrix. Colours and uvs are kept when every part has them. Empty parts are skipped.
// Bone influences are not carried over: a combined mesh is drawn rigidly.
std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& instances);

}  // namespace ink
