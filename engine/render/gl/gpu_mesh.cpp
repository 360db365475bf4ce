#include "engine/render/gl/gpu_mesh.hpp"

namespace ink::gl {
namespace {

template <typename T>
size_t Bytes(std::span<const T> values) {
  return values.size() * sizeof(T);
}

}  // namespace

GpuMesh::~GpuMesh() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
}

void GpuMesh::Upload(const MeshArrays& arrays, uint64_t version) {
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

  // One buffer, one block per attribute: positions | normals | colours | uvs.
  const size_t positionBytes = Bytes(arrays.positions);
  const size_t normalBytes = hasNormals ? Bytes(arrays.normals) : 0;
  const size_t colorBytes = hasColors ? Bytes(arrays.colors) : 0;
  const size_t uvBytes = hasUvs ? Bytes(arrays.uvs) : 0;
  const size_t total = positionBytes + normalBytes + colorBytes + uvBytes;

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
  size_t offset = 0;
  auto block = [&](GLuint slot, GLint size, const void* data, size_t bytes, bool present) {
    if (!present) {
      glDisableVertexAttribArray(slot);
      return;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                    data);
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(offset));
    offset += bytes;
  };
  block(kPosition, 3, arrays.positions.data(), positionBytes, count > 0);
  block(kNormal, 3, arrays.normals.data(), normalBytes, hasNormals);
  block(kColor, 4, arrays.colors.data(), colorBytes, hasColors);
  block(kUv, 2, arrays.uvs.data(), uvBytes, hasUvs);
  hasNormals_ = hasNormals;
  hasColors_ = hasColors;

  // Indices that point past the vertices would make the driver read garbage; drop the mesh.
  bool indicesValid = arrays.indices.size() % 3 == 0;
  for (uint32_t index : arrays.indices) indicesValid = indicesValid && index < count;
  indexCount_ = indicesValid ? static_cast<GLsizei>(arrays.indices.size()) : 0;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               indicesValid ? static_cast<GLsizeiptr>(Bytes(arrays.indices)) : 0,
               indicesValid ? arrays.indices.data() : nullptr, GL_STATIC_DRAW);
  glBindVertexArray(0);
  version_ = version;
}

void GpuMesh::Bind() const {
  // Constant values of disabled attributes are context state, not vertex-array state.
  if (!hasNormals_) glVertexAttrib4f(kNormal, 0.0f, 1.0f, 0.0f, 0.0f);
  if (!hasColors_) glVertexAttrib4f(kColor, 1.0f, 1.0f, 1.0f, 1.0f);
  glBindVertexArray(vao_);
}

void GpuMesh::DrawInstanced(GLsizei instances) const {
  if (indexCount_ == 0 || instances <= 0) return;
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, instances);
}

}  // namespace ink::gl
