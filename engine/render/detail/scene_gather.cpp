/*
 * Turns the live scenes into a frame description in two steps. First the active and the persistent
 * scene are walked once, sorting enabled render components into lists and computing world bounds
 * and bone palettes; then each camera, in depth order, filters those lists into its own pass. Mesh
 * entries are thus shared by the cameras, while ribbons and particles are built again for each,
 * because they turn towards the eye. The lists hold plain pointers into the scenes, so they are
 * cleared and refilled at each build. The canvas goes into its own batch at the end.
 */
#include "engine/render/detail/scene_gather.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/detail/canvas_pass.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"

namespace ink::render {
namespace {

glm::vec3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

// Returns zero for a vector too short to have a direction, where dividing by the length could give
// NaN.
glm::vec3 DirectionOr0(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-9f ? v / length : glm::vec3(0.0f);
}

SurfaceParams SurfaceOf(const Material* material) {
  SurfaceParams s;
  if (material == nullptr) return s;
  s.color = material->MainColor().ToVec4();
  s.hasDim = material->HasProperty("_ColorDim");
  if (s.hasDim) s.dimColor = material->GetColor("_ColorDim").ToVec4();
  s.flatShading = material->flatShading;
  s.vertexColors = material->vertexColors;
  s.unlit = material->shader == MaterialShader::Unlit;
  return s;
}

// A flat strip through the points, turned about its own length to face the camera.
void AddRibbon(const std::vector<glm::vec3>& points, const LineRenderer& line, glm::vec4 tint,
               glm::vec3 cameraPosition, glm::vec3 cameraForward, bool orthographic,
               QuadBatch& out) {
  const size_t n = points.size();
  if (n < 2) return;
  // The length is summed first so that width and colour follow distance, not point number: points
  // at 0, 1 and 4 get f = 0, 0.25 and 1.
  float total = 0;
  for (size_t i = 1; i < n; ++i) total += glm::distance(points[i - 1], points[i]);
  glm::vec3 previousSide{0.0f};
  glm::vec3 left[2], right[2];
  uint32_t colors[2];
  float travelled = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) travelled += glm::distance(points[i - 1], points[i]);
    // An inner point takes the sum of both segments' directions, so the strip bends evenly there;
    // the ends have one segment. The sum needs no normalising, because `side` is normalised.
    glm::vec3 tangent{0.0f};
    if (i + 1 < n) tangent += DirectionOr0(points[i + 1] - points[i]);
    if (i > 0) tangent += DirectionOr0(points[i] - points[i - 1]);
    // Orthographic rays are parallel, so one direction serves for every point.
    const glm::vec3 toCamera = orthographic ? -cameraForward : cameraPosition - points[i];
    glm::vec3 side = glm::cross(tangent, toCamera);
    const float length = glm::length(side);
    // Seen end-on the strip has no side of its own: keep the last one.
    side = length > 1e-6f ? side / length : previousSide;
    previousSide = side;
    const float f = total > 0 ? travelled / total : 0.0f;
    const float halfWidth = 0.5f * (line.startWidth + (line.endWidth - line.startWidth) * f);
    // Two slots alternate: k is the current point, p the one before it. Neighbouring quads share
    // an edge, so n points give n - 1 quads without cracks.
    const size_t k = i % 2;
    left[k] = points[i] - side * halfWidth;
    right[k] = points[i] + side * halfWidth;
    colors[k] = PackColor(Lerp(line.startColor, line.endColor, f).ToVec4() * tint);
    if (i == 0) continue;
    const size_t p = 1 - k;
    const glm::vec3 corners[4] = {left[p], right[p], right[k], left[k]};
    const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const uint32_t quadColors[4] = {colors[p], colors[p], colors[k], colors[k]};
    out.AddQuad(corners, uvs, quadColors, QuadShape::kSolid);
  }
}

// Each visible particle becomes a square spanned by the camera's right and up, so it stays
// parallel to the picture plane.
void AddParticles(const ParticleSystem& system, glm::vec3 right, glm::vec3 up, QuadBatch& out) {
  const bool local = system.simulationSpace == ParticleSpace::Local;
  const glm::mat4& toWorld = system.GetGameObject().LocalToWorldMatrix();
  const QuadShape shape = system.look == ParticleLook::Disc ? QuadShape::kDisc : QuadShape::kSolid;
  for (const Particle& p : system.Particles()) {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    glm::vec4 color = p.color.ToVec4();
    if (system.colorOverLifetime)
      color *= Lerp(system.lifetimeStartColor, system.lifetimeEndColor, t).ToVec4();
    float size = p.size;
    if (system.sizeOverLifetime)
      size *= system.lifetimeStartSize + (system.lifetimeEndSize - system.lifetimeStartSize) * t;
    if (size <= 0 || color.w <= 0) continue;
    // Only the centre is taken through the object's matrix; the object's scale does not change the
    // particle's size.
    const glm::vec3 c = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
    const glm::vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    const glm::vec3 corners[4] = {c - r + u, c + r + u, c + r - u, c - r - u};
    const glm::vec2 uvs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    out.AddQuad(corners, uvs, PackColor(color), shape);
  }
}

// The six planes of a view-projection matrix (Gribb and Hartmann), pointing inwards.
struct Frustum {
  glm::vec4 planes[6]{};

  explicit Frustum(const glm::mat4& m) {
    // glm indexes columns first, so a row is gathered across the four columns.
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int i = 0; i < 3; ++i) {
      // A visible point has -w <= x <= w in clip space, so w + x >= 0 and w - x >= 0 give two
      // planes; y and z give the rest. They are not normalised: the test below scales both sides
      // alike.
      planes[2 * i] = row[3] + row[i];
      planes[2 * i + 1] = row[3] - row[i];
    }
  }
  // False only when the box lies wholly outside one plane.
  bool MayContain(const glm::vec3& center, const glm::vec3& extents) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 n(p);
      // `reach` is how far the box extends along the normal. With n = (1, 0, 0), p.w = 0 and a
      // half width of 2, a centre at x = -3 is out and one at -1 stays. A box near a frustum
      // corner may pass while out of view, which costs a draw but loses nothing.
      const float reach = glm::dot(glm::abs(n), extents);
      if (glm::dot(n, center) + p.w < -reach) return false;
    }
    return true;
  }
};

void AddShadow(const BlobShadow& shadow, QuadBatch& out) {
  // The blob lies flat in the world's xz plane: the object's position moves it, its rotation and
  // scale do not.
  const glm::vec3 c = shadow.GetGameObject().Position() + glm::vec3(0, shadow.heightOffset, 0);
  const float r = shadow.radius;
  const glm::vec3 corners[4] = {c + glm::vec3(-r, 0, r), c + glm::vec3(r, 0, r),
                                c + glm::vec3(r, 0, -r), c + glm::vec3(-r, 0, -r)};
  const glm::vec2 uvs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  out.AddQuad(corners, uvs, PackColor({0, 0, 0, shadow.opacity}), QuadShape::kSoftDisc);
}

}  // namespace

void SceneGatherer::Build(Engine& engine, int width, int height, const Font& font,
                          uint32_t fontTexture, const SpriteLookup& sprites,
                          FrameDescription& frame) {
  cameras_.clear();
  meshes_.clear();
  lines_.clear();
  particles_.clear();
  shadows_.clear();
  light_ = nullptr;
  frame.Reset();
  // Set only while collecting, when AddSkinned appends palettes to the frame.
  boneRows_ = &frame.boneRows;
  // The active scene goes first, so its light wins over one in the persistent scene.
  Collect(engine.ActiveScene());
  Collect(engine.PersistentScene());
  boneRows_ = nullptr;

  frame.width = width;
  frame.height = height;
  frame.light = LightParams{};
  if (light_ != nullptr) {
    frame.light.direction = light_->GetGameObject().Forward();
    frame.light.color = Rgb(light_->color) * light_->intensity;
    frame.light.ambient = Rgb(light_->ambientColor);
  }
  // Higher depths draw later; cameras of equal depth keep the order they were found in.
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // AddPass may move the passes when it grows the vector, so each reference is used up before the
  // next call.
  for (const Camera* camera : cameras_) FillPass(*camera, frame.AddPass());
  AppendCanvases(engine, font, fontTexture, sprites, frame.canvas);
}

void SceneGatherer::Collect(const Scene& scene) {
  for (const auto& root : scene.Roots()) Walk(*root);
}

void SceneGatherer::Walk(GameObject& object) {
  // Returning here skips the children too, so an inactive parent hides its whole branch.
  if (!object.ActiveInHierarchy()) return;
  for (const auto& component : object.Components()) {
    Component* c = component.get();
    if (!c->Enabled()) continue;
    // Exact type checks: the render components are final classes.
    const std::type_info& type = typeid(*c);
    if (type == typeid(MeshRenderer)) {
      const auto* renderer = static_cast<MeshRenderer*>(c);
      const MeshFilter* filter = object.GetComponent<MeshFilter>();
      if (filter == nullptr || !filter->mesh || filter->mesh->TriangleCount() == 0) continue;
      const Material* material = renderer->sharedMaterial.get();
      MeshEntry entry{};
      entry.mesh = filter->mesh.get();
      entry.model = object.LocalToWorldMatrix();
      const Bounds world = filter->mesh->GetBounds().Transformed(entry.model);
      entry.center = world.center;
      entry.extents = world.extents;
      entry.layer = object.Layer();
      entry.surface = SurfaceOf(material);
      entry.materialKey = material != nullptr ? material->Id() : 0;
      // The margin under 1 keeps a colour that is opaque but for rounding out of the transparent
      // items.
      entry.transparent = entry.surface.color.w < 0.999f;
      meshes_.push_back(entry);
    } else if (type == typeid(SkinnedMeshRenderer)) {
      AddSkinned(*static_cast<SkinnedMeshRenderer*>(c));
    } else if (type == typeid(Camera)) {
      cameras_.push_back(static_cast<Camera*>(c));
    } else if (type == typeid(LineRenderer)) {
      lines_.push_back(static_cast<LineRenderer*>(c));
    } else if (type == typeid(ParticleSystem)) {
      particles_.push_back(static_cast<ParticleSystem*>(c));
    } else if (type == typeid(BlobShadow)) {
      shadows_.push_back(static_cast<BlobShadow*>(c));
    } else if (type == typeid(Light)) {
      if (light_ == nullptr) light_ = static_cast<Light*>(c);
    }
  }
  for (const auto& child : object.Children()) Walk(*child);
}

// Like the MeshRenderer branch of Walk, but the bounds follow the pose and a bone palette is
// appended to the frame. When there are no skin matrices, boneCount stays 0 and the item counts as
// rigid.
void SceneGatherer::AddSkinned(const SkinnedMeshRenderer& renderer) {
  const Mesh* mesh = renderer.mesh.get();
  if (mesh == nullptr || mesh->TriangleCount() == 0) return;
  const GameObject& object = renderer.GetGameObject();
  const Material* material = renderer.sharedMaterial.get();
  MeshEntry entry{};
  entry.mesh = mesh;
  entry.model = object.LocalToWorldMatrix();
  entry.layer = object.Layer();
  entry.surface = SurfaceOf(material);
  entry.materialKey = material != nullptr ? material->Id() : 0;
  entry.transparent = entry.surface.color.w < 0.999f;
  renderer.ComputeSkinMatrices(scratchSkin_);
  const Bounds world = renderer.BoundsFor(scratchSkin_);
  entry.center = world.center;
  entry.extents = world.extents;
  if (!scratchSkin_.empty()) {
    // An object scaled to nothing has no space to pose in; it is not drawn.
    if (std::abs(glm::determinant(glm::mat3(entry.model))) < 1e-18f) return;
    // The palette is in the renderer's space, so the item keeps the renderer's matrix like any
    // mesh: each bone's skin matrix is brought back through the renderer's inverse.
    std::vector<glm::vec4>& rows = *boneRows_;
    // Rounds up to a multiple of 16: after one palette of 3 bones, 9 rows are in use, so the next
    // starts at (9 + 15) / 16 * 16 = 16. The rows between belong to no palette.
    const size_t aligned =
        (rows.size() + kBonePaletteAlignRows - 1) / kBonePaletteAlignRows * kBonePaletteAlignRows;
    rows.resize(aligned);
    entry.firstBoneRow = static_cast<uint32_t>(aligned);
    entry.boneCount = static_cast<uint32_t>(scratchSkin_.size());
    const glm::mat4 toRenderer = glm::inverse(entry.model);
    for (const glm::mat4& skin : scratchSkin_) {
      const glm::mat4 m = toRenderer * skin;
      // Row r is read across the columns, so its fourth component holds the translation.
      for (int r = 0; r < 3; ++r) rows.emplace_back(m[0][r], m[1][r], m[2][r], m[3][r]);
    }
  }
  meshes_.push_back(entry);
}

// Reads the collected lists without changing them, so it can run once per camera. Meshes are
// tested by layer and bounds; shadows, lines and particles by layer but not against the frustum.
void SceneGatherer::FillPass(const Camera& camera, CameraPass& pass) {
  pass.view = camera.ViewMatrix();
  pass.projection = camera.ProjectionMatrix();
  pass.clear = camera.clearFlags;
  pass.clearColor = camera.backgroundColor.ToVec4();
  pass.skyTop = camera.skyTopColor.ToVec4();
  pass.skyBottom = camera.skyBottomColor.ToVec4();
  const GameObject& eye = camera.GetGameObject();
  const glm::vec3 position = eye.Position(), forward = eye.Forward();
  const LayerMask mask = camera.cullingMask;

  const Frustum frustum(pass.projection * pass.view);
  for (const MeshEntry& m : meshes_) {
    if (!mask.Contains(m.layer) || !frustum.MayContain(m.center, m.extents)) continue;
    // The depth is taken at the centre of the bounds, along the view direction, and is negative
    // behind the eye.
    pass.meshes.push_back({m.mesh, m.model, m.surface, m.materialKey,
                           glm::dot(m.center - position, forward), m.transparent, m.firstBoneRow,
                           m.boneCount});
  }
  for (const BlobShadow* shadow : shadows_)
    if (mask.Contains(shadow->GetGameObject().Layer())) AddShadow(*shadow, pass.shadows);
  for (const LineRenderer* line : lines_) {
    if (!mask.Contains(line->GetGameObject().Layer()) || line->positionCount() < 2) continue;
    const std::vector<glm::vec3>* points = &line->Positions();
    if (!line->useWorldSpace) {
      // The scratch list is reused from line to line; `points` holds until the next local-space
      // line clears it.
      scratchPoints_.clear();
      const glm::mat4& toWorld = line->GetGameObject().LocalToWorldMatrix();
      for (const glm::vec3& p : line->Positions())
        scratchPoints_.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
      points = &scratchPoints_;
    }
    const glm::vec4 tint =
        line->sharedMaterial ? line->sharedMaterial->MainColor().ToVec4() : glm::vec4(1.0f);
    AddRibbon(*points, *line, tint, position, forward, camera.orthographic, pass.effects);
  }
  const glm::vec3 right = eye.Right(), up = eye.Up();
  for (const ParticleSystem* system : particles_)
    if (mask.Contains(system->GetGameObject().Layer()))
      AddParticles(*system, right, up, pass.effects);
}

}  // namespace ink::render
