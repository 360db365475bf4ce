#pragma once
// A mesh's vertex and index buffers on the GPU, re-uploaded only when the mesh's version moves.
#include <cstdint>
#include <span>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl/gl.hpp"

namespace ink::gl {

// Attribute slots shared by the mesh shaders (layout locations in lit.vert).
enum MeshAttribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kColor = 2,
  kUv = 3,
  kModel = 4,
  kNormalMatrix = 8,
  kBoneIndices = 11,  // skinned meshes only
  kBoneWeights = 12
};

struct MeshArrays {
  std::span<const glm::vec3> positions;
  std::span<const glm::vec3> normals;  // empty or one per position
  std::span<const glm::vec4> colors;   // empty or one per position
  std::span<const glm::vec2> uvs;      // empty or one per position
  std::span<const uint32_t> indices;
  // Four bones per vertex: both empty, or both one per position.
  std::span<const glm::u16vec4> boneIndices;
  std::span<const glm::vec4> boneWeights;
};

class GpuMesh {
 public:
  GpuMesh() = default;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;
  ~GpuMesh();

  void Upload(const MeshArrays& arrays, uint64_t version);
  uint64_t Version() const { return version_; }
  // Binds the vertex array (and the constant values of the attributes it lacks).
  void Bind() const;
  // Draws `instances` copies; the caller has pointed the kModel attribute at their matrices.
  void DrawInstanced(GLsizei instances) const;
  GLsizei IndexCount() const { return indexCount_; }
  // The vertex array carries bone influences (the skinned program can draw it).
  bool HasBones() const { return hasBones_; }
  // The triangles close on themselves, turned outwards (see EnclosesVolume).
  bool EnclosesVolume() const { return enclosesVolume_; }

 private:
  GLuint vao_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLsizei indexCount_ = 0;
  bool hasNormals_ = false;
  bool hasColors_ = false;
  bool hasBones_ = false;
  bool enclosesVolume_ = false;
  uint64_t version_ = ~uint64_t{0};
};

}  // namespace ink::gl
