#pragma once
// Draws a FrameDescription with GL ES 3.0 into a render target: per camera pass the clear, opaque
// meshes sorted by shader, material and mesh, the sky behind them, blob shadows, transparent
// meshes back to front, line and particle quads; then the canvas quads over everything.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/render/detail/frame.hpp"
#include "engine/render/gl/gpu_mesh.hpp"
#include "engine/render/gl/render_target.hpp"
#include "engine/render/gl/shader_program.hpp"
#include "engine/render/gl/texture.hpp"

namespace ink::render {
class Font;
}

namespace ink::gl {

// The lit program's skinned variant: lit.vert built with this defined, its bone palette a
// uniform block bound here.
inline constexpr std::string_view kSkinnedDefine = "SKINNED";
inline constexpr const char* kBonePaletteBlock = "BonePalette";
constexpr GLuint kBonePaletteBinding = 0;

struct RenderStats {
  int drawCalls = 0;
  int meshUploads = 0;
  int materialChanges = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the shared buffers; false with a reason in `error`.
  bool Init(std::string& error);
  // Uploads the font's atlas; returns the texture handle that glyph quads name.
  uint32_t UploadFont(const render::Font& font);
  void Draw(const render::FrameDescription& frame, RenderTarget& target);
  // Hands the commands given so far to the driver, so that a software rasteriser works on them
  // while the caller goes on (a read-back later then waits for little or nothing).
  static void Submit();
  const RenderStats& Stats() const { return stats_; }

 private:
  struct MeshEntry {
    std::unique_ptr<GpuMesh> gpu;
    uint64_t lastFrame = 0;
  };
  struct LitUniforms {
    GLint viewProjection, color, dimColor, hasDim, flatShading, vertexColors, unlit, lightDirection,
        lightColor, ambient;
  };
  // The lit program, rigid or skinned, with its uniform locations.
  struct LitProgram {
    ShaderProgram program;
    LitUniforms u{};
    bool Build(std::initializer_list<std::string_view> defines, std::string& error);
  };

  void DrawPass(const render::CameraPass& pass, const render::LightParams& light);
  // `opaque`: closed surfaces are drawn without their inward faces.
  void DrawMeshes(const std::vector<const render::MeshItem*>& items, const glm::mat4& viewProj,
                  const render::LightParams& light, bool opaque);
  void DrawSky(const render::CameraPass& pass);
  void UploadBonePalettes(const std::vector<glm::vec4>& rows);
  void DrawBatch(const render::QuadBatch& batch, const glm::mat4& viewProjection);
  GpuMesh* Prepare(const Mesh& mesh);
  void EvictUnused();

  LitProgram lit_, litSkinned_;
  ShaderProgram batch_, sky_;
  GLint batchViewProjection_ = -1, batchTexture_ = -1, skyTop_ = -1, skyBottom_ = -1;
  GLuint batchVao_ = 0, batchVbo_ = 0, quadIndices_ = 0, emptyVao_ = 0, instanceVbo_ = 0,
         paletteUbo_ = 0;
  size_t paletteCapacityBytes_ = 0;
  struct Instance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
  };
  std::vector<Instance> instances_;
  std::vector<bool> mirrored_;  // per instance: its matrix turns the mesh inside out
  size_t batchCapacityQuads_ = 0;
  Texture white_;
  Texture fontAtlas_;
  std::unordered_map<uint64_t, MeshEntry> meshes_;
  std::vector<const render::MeshItem*> opaque_, transparent_;
  uint64_t frame_ = 0;
  RenderStats stats_;
};

}  // namespace ink::gl
