/*
 * Packs a mesh's attribute arrays into one vertex buffer, checks its indices, and draws it
 * instanced. Upload records the layout in the vertex array and remembers which attributes are
 * present; Bind relies on those flags to supply constants for missing normals and colours.
 * DrawInstanced expects Bind to have run, with the instance attributes set up in between by the
 * caller. A mesh with unusable indices keeps its buffers but draws nothing.
 */
#include "engine/render/gl/gpu_mesh.hpp"

#include <vector>

#include "engine/render/closed_surface.hpp"
#include "engine/render/mesh.hpp"

namespace ink::gl {
namespace {

template <typename T>
size_t Bytes(std::span<const T> values) {
  return values.size() * sizeof(T);
}

// What the skinned shader expects: weights summing to one over bones the palette has. Bones past
// the palette lose their weight to the others; a vertex left with none stays in the bind pose.
void PrepareInfluences(std::span<const glm::u16vec4> indices, std::span<const glm::vec4> weights,
                       std::vector<glm::u16vec4>& outIndices, std::vector<glm::vec4>& outWeights) {
  // Works on copies, since the mesh's own arrays are read-only spans.
  outIndices.assign(indices.begin(), indices.end());
  outWeights.resize(weights.size());
  for (size_t v = 0; v < weights.size(); ++v) {
    glm::vec4 w(0.0f);
    for (int k = 0; k < 4; ++k) {
      const bool usable = weights[v][k] > 0.0f && indices[v][k] < kMaxSkinBones;
      w[k] = usable ? weights[v][k] : 0.0f;
      // A dropped influence still reaches the shader, so its index is reset to one that lies
      // inside the palette.
      if (!usable) outIndices[v][k] = 0;
    }
    const float total = w.x + w.y + w.z + w.w;
    // Weights 0.5, 0.25, 0.25, 0 with the third bone out of range sum to 0.75 and become 2/3, 1/3,
    // 0, 0. The zero test avoids dividing by zero.
    outWeights[v] = total > 0.0f ? w / total : glm::vec4(0.0f);
  }
}

}  // namespace

GpuMesh::~GpuMesh() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
}

void GpuMesh::Upload(const MeshArrays& arrays, uint64_t version) {
  // The GL names are made on the first upload and kept, so later uploads only replace the
  // contents.
  if (vao_ == 0) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
  }
  const size_t count = arrays.positions.size();
  // Optional arrays of the wrong length are ignored rather than read out of bounds.
  const bool hasNormals = arrays.normals.size() == count && count > 0;
  const bool hasColors = arrays.colors.size() == count && count > 0;
  const bool hasUvs = arrays.uvs.size() == count && count > 0;
  const bool hasBones =
      arrays.boneWeights.size() == count && arrays.boneIndices.size() == count && count > 0;
  std::vector<glm::u16vec4> boneIndices;
  std::vector<glm::vec4> boneWeights;
  if (hasBones) PrepareInfluences(arrays.boneIndices, arrays.boneWeights, boneIndices, boneWeights);

  // One buffer, one block per attribute: positions | normals | colours | uvs | bone weights |
  // bone indices.
  const size_t positionBytes = Bytes(arrays.positions);
  const size_t normalBytes = hasNormals ? Bytes(arrays.normals) : 0;
  const size_t colorBytes = hasColors ? Bytes(arrays.colors) : 0;
  const size_t uvBytes = hasUvs ? Bytes(arrays.uvs) : 0;
  // Both vectors stay empty without valid bones, so these two sizes are then zero.
  const size_t weightBytes = Bytes(std::span<const glm::vec4>(boneWeights));
  const size_t boneIndexBytes = Bytes(std::span<const glm::u16vec4>(boneIndices));
  const size_t total =
      positionBytes + normalBytes + colorBytes + uvBytes + weightBytes + boneIndexBytes;

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Reserves the whole buffer first; the blocks are then copied in one after another.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
  size_t offset = 0;
  // Writes one attribute block at the running offset and points its slot there. Absent attributes
  // take no space, and their slot is switched off because an earlier upload may have enabled it.
  auto block = [&](GLuint slot, GLint size, const void* data, size_t bytes, bool present,
                   GLenum integerType = 0) {
    if (!present) {
      glDisableVertexAttribArray(slot);
      return;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                    data);
    glEnableVertexAttribArray(slot);
    const auto* start = reinterpret_cast<const void*>(offset);
    // Bone indices must arrive as integers; the plain pointer call would convert them to floats.
    if (integerType != 0)
      glVertexAttribIPointer(slot, size, integerType, 0, start);
    else
      glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, 0, start);
    offset += bytes;
  };
  block(kPosition, 3, arrays.positions.data(), positionBytes, count > 0);
  block(kNormal, 3, arrays.normals.data(), normalBytes, hasNormals);
  block(kColor, 4, arrays.colors.data(), colorBytes, hasColors);
  block(kUv, 2, arrays.uvs.data(), uvBytes, hasUvs);
  block(kBoneWeights, 4, boneWeights.data(), weightBytes, hasBones);
  block(kBoneIndices, 4, boneIndices.data(), boneIndexBytes, hasBones, GL_UNSIGNED_SHORT);
  hasNormals_ = hasNormals;
  hasColors_ = hasColors;
  hasBones_ = hasBones;

  // Indices that point past the vertices would make the driver read garbage; drop the mesh.
  bool indicesValid = arrays.indices.size() % 3 == 0;
  // An index equal to the vertex count is already out of range: with 3 vertices, 0 to 2 are valid.
  // A mesh without vertices therefore accepts no index at all.
  for (uint32_t index : arrays.indices) indicesValid = indicesValid && index < count;
  // A count of zero is what makes DrawInstanced skip a rejected mesh.
  indexCount_ = indicesValid ? static_cast<GLsizei>(arrays.indices.size()) : 0;
  enclosesVolume_ = indicesValid && ink::EnclosesVolume(arrays.positions, arrays.indices);
  // The element buffer binding is part of the vertex array, so this must happen while the vertex
  // array is still bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               indicesValid ? static_cast<GLsizeiptr>(Bytes(arrays.indices)) : 0,
               indicesValid ? arrays.indices.data() : nullptr, GL_STATIC_DRAW);
  glBindVertexArray(0);
  // Stored even for a rejected mesh, so a caller comparing versions does not upload the same bad
  // data again.
  version_ = version;
}

void GpuMesh::Bind() const {
  // Constant values of disabled attributes are context state, not vertex-array state.
  if (!hasNormals_) glVertexAttrib4f(kNormal, 0.0f, 1.0f, 0.0f, 0.0f);
  // Opaque white stands in for missing vertex colours.
  if (!hasColors_) glVertexAttrib4f(kColor, 1.0f, 1.0f, 1.0f, 1.0f);
  glBindVertexArray(vao_);
}

void GpuMesh::DrawInstanced(GLsizei instances) const {
  if (indexCount_ == 0 || instances <= 0) return;
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, instances);
}

}  // namespace ink::gl
