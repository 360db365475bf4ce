/*
 * Stores a mesh as whole arrays, each replaced by a setter that moves the version, and keeps the
 * boxes derived from them in step. The bone boxes depend on vertices and influences together, so
 * setting either one rebuilds them and the two can come in any order. Normals are computed only on
 * request. CombineMeshes fills a new mesh through the same setters, which gives the result its
 * bounds.
 */
#include "engine/render/mesh.hpp"

#include <atomic>

#include "engine/core/log.hpp"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace ink {
namespace {

uint64_t NextMeshId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}
Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id_(NextMeshId()) {}
// The boxes are copied rather than recomputed, since they match the copied arrays. The version
// starts at 1 again under the new id.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      id_(NextMeshId()),
      vertices_(other.vertices_),
      normals_(other.normals_),
      colors_(other.colors_),
      uvs_(other.uvs_),
      triangles_(other.triangles_),
      boneIndices_(other.boneIndices_),
      boneWeights_(other.boneWeights_),
      bounds_(other.bounds_),
      boneBoxes_(other.boneBoxes_),
      unweightedBox_(other.unweightedBox_) {}

// The other arrays stay as they are, so after a change of vertex count they have to be set again
// to match. Until the influences match too, the mesh has no bone boxes.
void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
  vertices_ = std::move(vertices);
  RecalculateBounds();
  ++version_;
}
void Mesh::SetNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  ++version_;
}
void Mesh::SetColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  ++version_;
}
void Mesh::SetColors(std::span<const glm::vec4> colors) {
  colors_.clear();
  colors_.reserve(colors.size());
  for (const glm::vec4& c : colors) colors_.emplace_back(c);
  ++version_;
}
void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
  uvs_ = std::move(uvs);
  ++version_;
}
void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
  triangles_ = std::move(triangles);
  ++version_;
}

void Mesh::SetBoneInfluences(std::vector<glm::u16vec4> indices, std::vector<glm::vec4> weights) {
  if (indices.size() != weights.size()) {
    log::Warning(
        "mesh '{}': {} bone index sets but {} weight sets; the bone influences are dropped", name,
        indices.size(), weights.size());
    // Both must go: HasBoneInfluences looks only at the weights, and RecalculateBoneBounds then
    // reads the indices at the same positions.
    indices.clear();
    weights.clear();
  }
  boneIndices_ = std::move(indices);
  boneWeights_ = std::move(weights);
  RecalculateBoneBounds();
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  colors_.clear();
  uvs_.clear();
  triangles_.clear();
  boneIndices_.clear();
  boneWeights_.clear();
  bounds_ = {};
  boneBoxes_.clear();
  unweightedBox_ = {};
  // The version moves on instead of restarting, because the id stays the same and an earlier
  // version number would look like a mesh already uploaded.
  ++version_;
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.0f));
  // Leftover indices that form no full triangle are ignored: with 7 indices, t takes 0 and 3 and
  // stops at 6. Adding to t instead of subtracting from the size also keeps an empty list from
  // wrapping around.
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // A triangle naming a vertex that does not exist is skipped, so it cannot write past the
    // normals.
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // The cross product's length is twice the area: larger faces weigh more.
    const glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (glm::vec3& n : normals) {
    const float length = glm::length(n);
    // A vertex used by no face, or whose faces cancel out, has a sum near zero; it points up
    // instead of being divided by zero.
    n = length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
  }
  normals_ = std::move(normals);
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    // The bone boxes are rebuilt on this path too, or they would still describe the vertices just
    // removed.
    RecalculateBoneBounds();
    return;
  }
  glm::vec3 lo = vertices_.front(), hi = vertices_.front();
  for (const glm::vec3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
  RecalculateBoneBounds();
}

void Mesh::RecalculateBoneBounds() {
  boneBoxes_.clear();
  unweightedBox_ = {};
  // Influences that do not match the vertices are not drawn skinned, so they bound nothing.
  if (!HasBoneInfluences()) return;
  for (size_t v = 0; v < vertices_.size(); ++v) {
    bool moved = false;
    for (int k = 0; k < 4; ++k) {
      // Written as a negation so that a NaN weight is skipped along with zero and negative ones.
      if (!(boneWeights_[v][k] > 0.0f)) continue;
      const size_t bone = boneIndices_[v][k];
      // The list reaches only to the highest weighted bone. If bone 5 is the only one used, there
      // are six boxes and the first five stay marked empty, so BoneCount gives 6.
      if (bone >= boneBoxes_.size()) boneBoxes_.resize(bone + 1);
      boneBoxes_[bone].Add(vertices_[v]);
      moved = true;
    }
    // Weights are normalised when drawn: only a vertex with none stays in the bind pose.
    if (!moved) unweightedBox_.Add(vertices_[v]);
  }
}

// Works in two passes: the first finds which attributes can be kept and how much to reserve, the
// second appends the parts. With no usable part the result is an empty mesh, not null.
std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& instances) {
  auto combined = std::make_shared<Mesh>("Combined Mesh");
  bool allNormals = true, allColors = true, allUvs = true;
  size_t vertexTotal = 0, indexTotal = 0;
  for (const CombineInstance& part : instances) {
    if (!part.mesh || part.mesh->VertexCount() == 0) continue;
    const size_t n = part.mesh->VertexCount();
    // An attribute survives only if every part has it for all its vertices. Joining a 4-vertex
    // part with colours to a 3-vertex part without would leave 4 colours for 7 vertices, so
    // colours are dropped altogether.
    allNormals = allNormals && part.mesh->Normals().size() == n;
    allColors = allColors && part.mesh->Colors().size() == n;
    allUvs = allUvs && part.mesh->Uvs().size() == n;
    vertexTotal += n;
    indexTotal += part.mesh->Triangles().size();
  }
  std::vector<glm::vec3> vertices, normals;
  std::vector<Color> colors;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> triangles;
  vertices.reserve(vertexTotal);
  triangles.reserve(indexTotal);
  for (const CombineInstance& part : instances) {
    if (!part.mesh || part.mesh->VertexCount() == 0) continue;
    const Mesh& mesh = *part.mesh;
    // Taken before this part's vertices are appended: after a first part of 4 vertices, index 2 of
    // the second becomes 6.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const glm::vec3& v : mesh.Vertices())
      vertices.push_back(glm::vec3(part.transform * glm::vec4(v, 1.0f)));
    if (allNormals) {
      // Normals go through the inverse transpose so that non-uniform scale keeps them upright.
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
      for (const glm::vec3& n : mesh.Normals()) {
        const glm::vec3 t = normalMatrix * n;
        const float length = glm::length(t);
        // A result too short to normalise falls back to the part's untransformed normal.
        normals.push_back(length > 1e-12f ? t / length : n);
      }
    }
    if (allColors) colors.insert(colors.end(), mesh.Colors().begin(), mesh.Colors().end());
    if (allUvs) uvs.insert(uvs.end(), mesh.Uvs().begin(), mesh.Uvs().end());
    // A mirroring matrix turns the triangles inside out; swap two corners to keep them facing out.
    const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
    const std::vector<uint32_t>& source = mesh.Triangles();
    for (size_t t = 0; t + 2 < source.size(); t += 3) {
      triangles.push_back(base + source[t]);
      // A mirrored triangle 0, 1, 2 is written as 0, 2, 1.
      triangles.push_back(base + source[mirrored ? t + 2 : t + 1]);
      triangles.push_back(base + source[mirrored ? t + 1 : t + 2]);
    }
  }
  combined->SetVertices(std::move(vertices));
  if (allNormals) combined->SetNormals(std::move(normals));
  if (allColors) combined->SetColors(std::move(colors));
  if (allUvs) combined->SetUvs(std::move(uvs));
  combined->SetTriangles(std::move(triangles));
  return combined;
}

}  // namespace ink
