#pragma once
// Turns the scene into a FrameDescription: finds the active cameras, renderers, lines, particle
// systems, blob shadows and the light in one walk of the active scene and the kept objects, then
// fills one pass per camera (in depth order) and the canvas quads.
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/detail/canvas_pass.hpp"
#include "engine/render/detail/frame.hpp"

namespace ink {
class Engine;
class Scene;
class GameObject;
class Camera;
class MeshRenderer;
class SkinnedMeshRenderer;
class LineRenderer;
class ParticleSystem;
class BlobShadow;
class Light;
}  // namespace ink

namespace ink::render {

class Font;

class SceneGatherer {
 public:
  // Fills `frame` (sized width x height pixels) from the engine's active scene and kept objects.
  void Build(Engine& engine, int width, int height, const Font& font, uint32_t fontTexture,
             const SpriteLookup& sprites, FrameDescription& frame);

 private:
  struct MeshEntry {
    const Mesh* mesh;
    glm::mat4 model;
    glm::vec3 center;  // world box around the mesh, for culling and sorting
    glm::vec3 extents;
    int layer;
    SurfaceParams surface;
    uint64_t materialKey;
    bool transparent;
    uint32_t firstBoneRow;
    uint32_t boneCount;
  };

  void Collect(const Scene& scene);
  void Walk(GameObject& object);
  void AddSkinned(const SkinnedMeshRenderer& renderer);
  void FillPass(const Camera& camera, CameraPass& pass);

  std::vector<Camera*> cameras_;
  std::vector<MeshEntry> meshes_;
  std::vector<LineRenderer*> lines_;
  std::vector<ParticleSystem*> particles_;
  std::vector<BlobShadow*> shadows_;
  Light* light_ = nullptr;
  std::vector<glm::vec3> scratchPoints_;
  std::vector<glm::mat4> scratchSkin_;
  std::vector<glm::vec4>* boneRows_ = nullptr;  // the frame's, while building
};

}  // namespace ink::render
