#pragma once
// One frame as the GL renderer draws it: camera passes with their mesh items and effect quads,
// the light, and the canvas quads. Built on the CPU from the scene by the render system; holds no
// GL objects and keeps its storage from frame to frame.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/camera.hpp"
#include "engine/render/detail/quad_batch.hpp"

namespace ink {
class Mesh;
}

namespace ink::render {

struct SurfaceParams {
  glm::vec4 color{1.0f};
  glm::vec4 dimColor{1.0f};
  bool hasDim = false;
  bool flatShading = false;
  bool vertexColors = false;
  bool unlit = false;
};

struct MeshItem {
  const Mesh* mesh = nullptr;
  glm::mat4 model{1.0f};
  SurfaceParams surface;
  uint64_t materialKey = 0;  // items with the same key share every surface parameter
  float viewDepth = 0;       // distance along the camera's forward (transparent sorting)
  bool transparent = false;
  // Skinned items: their bone palette in FrameDescription::boneRows (rigid when boneCount is 0).
  uint32_t firstBoneRow = 0;
  uint32_t boneCount = 0;
  bool Skinned() const { return boneCount > 0; }
};

// Each bone of a palette is three rows of its matrix (the fourth is always 0 0 0 1); each
// palette starts at a multiple of this many rows, so that it can be bound on its own (256 bytes,
// the coarsest uniform buffer offset alignment GL allows).
constexpr uint32_t kBonePaletteAlignRows = 16;
constexpr uint32_t kRowsPerBone = 3;

struct CameraPass {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  CameraClear clear = CameraClear::SolidColor;
  glm::vec4 clearColor{0, 0, 0, 1};
  glm::vec4 skyTop{0, 0, 0, 1};
  glm::vec4 skyBottom{0, 0, 0, 1};
  std::vector<MeshItem> meshes;
  QuadBatch shadows;  // blob shadows, world space
  QuadBatch effects;  // line ribbons and particles, world space

  void ClearItems() {
    meshes.clear();
    shadows.Clear();
    effects.Clear();
  }
};

struct LightParams {
  glm::vec3 direction{0.3f, -0.8f, 0.5f};  // where the light travels, normalised by the renderer
  glm::vec3 color{1.0f};                   // colour times intensity
  glm::vec3 ambient{0.45f, 0.45f, 0.5f};
};

struct FrameDescription {
  int width = 540;
  int height = 960;
  std::vector<CameraPass> passes;  // in drawing order; only the first passCount are used
  size_t passCount = 0;
  LightParams light;
  QuadBatch canvas;                 // screen pixels, top-left origin, drawn over every pass
  std::vector<glm::vec4> boneRows;  // skinned items' bone palettes, shared by every pass

  CameraPass& AddPass() {
    if (passCount == passes.size()) passes.emplace_back();
    CameraPass& pass = passes[passCount++];
    pass.ClearItems();
    return pass;
  }
  void Reset() {
    passCount = 0;
    canvas.Clear();
    boneRows.clear();
  }
};

}  // namespace ink::render
