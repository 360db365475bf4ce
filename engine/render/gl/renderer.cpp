/*
 * Draws a frame description into a render target: bone palettes first, then the camera passes in
 * their given order, then the canvas on top. Init must have succeeded before Draw, because it
 * builds the shaders, buffers and vertex layout that drawing relies on. Within a pass the order is
 * opaque meshes, sky, shadows, transparent meshes and effects. Meshes are copied to the GPU on
 * first use, cached by id, and released after going undrawn for a while. The methods share GL
 * context state, so each puts back the culling, depth-write or blend settings that the next one
 * counts on.
 */
#include "engine/render/gl/renderer.hpp"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/render/detail/font.hpp"
#include "engine/render/mesh.hpp"

namespace ink::gl {
namespace {

// Prepare reinterprets the mesh's colour array as vec4 values, which needs the same element size.
static_assert(sizeof(Color) == sizeof(glm::vec4), "mesh colours upload as four floats");

// GPU copies of meshes that no item drew for this many frames are released.
constexpr uint64_t kEvictAfterFrames = 120;

// Attribute slots of the batch vertex array; Init ties each one to a field of BatchVertex.
constexpr GLuint kBatchPosition = 0, kBatchUv = 1, kBatchColor = 2, kBatchParams = 3;

// One bound palette: every bone the skinned shader can index.
constexpr size_t kPaletteBytes = kMaxSkinBones * render::kRowsPerBone * sizeof(glm::vec4);
// Byte distance between possible palette starts; Init checks that the driver accepts offsets at
// this step.
constexpr size_t kPaletteAlignBytes = render::kBonePaletteAlignRows * sizeof(glm::vec4);

}  // namespace

// Builds one variant of the lit shader and looks up its uniforms. Locations belong to a linked
// program, so the rigid and skinned variants each keep their own set.
bool Renderer::LitProgram::Build(std::initializer_list<std::string_view> defines,
                                 std::string& error) {
  if (!program.BuildEmbedded("lit.vert", "lit.frag", error, defines)) return false;
  u.viewProjection = program.Uniform("uViewProjection");
  u.color = program.Uniform("uColor");
  u.dimColor = program.Uniform("uDimColor");
  u.hasDim = program.Uniform("uHasDim");
  u.flatShading = program.Uniform("uFlatShading");
  u.vertexColors = program.Uniform("uVertexColors");
  u.unlit = program.Uniform("uUnlit");
  u.lightDirection = program.Uniform("uLightDirection");
  u.lightColor = program.Uniform("uLightColor");
  u.ambient = program.Uniform("uAmbient");
  return true;
}

Renderer::Renderer() = default;

Renderer::~Renderer() {
  if (batchVao_ != 0) glDeleteVertexArrays(1, &batchVao_);
  if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
  if (batchVbo_ != 0) glDeleteBuffers(1, &batchVbo_);
  if (quadIndices_ != 0) glDeleteBuffers(1, &quadIndices_);
  if (instanceVbo_ != 0) glDeleteBuffers(1, &instanceVbo_);
  if (paletteUbo_ != 0) glDeleteBuffers(1, &paletteUbo_);
}

bool Renderer::Init(std::string& error) {
  if (!lit_.Build({}, error)) return false;
  if (!litSkinned_.Build({kSkinnedDefine}, error)) return false;
  if (!batch_.BuildEmbedded("batch.vert", "batch.frag", error)) return false;
  if (!sky_.BuildEmbedded("sky.vert", "sky.frag", error)) return false;
  const GLuint paletteBlock = glGetUniformBlockIndex(litSkinned_.program.Id(), kBonePaletteBlock);
  if (paletteBlock == GL_INVALID_INDEX) {
    error = "the skinned lit shader has no bone palette block";
    return false;
  }
  // The block is tied to its binding point once; DrawMeshes then only changes which buffer range
  // sits there.
  glUniformBlockBinding(litSkinned_.program.Id(), paletteBlock, kBonePaletteBinding);
  // Palettes are packed at 256-byte steps; GL allows no coarser offset alignment, but check.
  GLint alignment = 0;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
  // The step must be a multiple of the driver's alignment, or glBindBufferRange would reject some
  // palettes. A step of 256 works with an alignment of 64, for example.
  if (alignment <= 0 || kPaletteAlignBytes % static_cast<size_t>(alignment) != 0) {
    error = "uniform buffer offset alignment of " + std::to_string(alignment) +
            " bytes does not divide the bone palette step";
    return false;
  }
  glGenBuffers(1, &paletteUbo_);
  batchViewProjection_ = batch_.Uniform("uViewProjection");
  batchTexture_ = batch_.Uniform("uTexture");
  skyTop_ = sky_.Uniform("uTopColor");
  skyBottom_ = sky_.Uniform("uBottomColor");

  glGenVertexArrays(1, &batchVao_);
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &batchVbo_);
  glGenBuffers(1, &quadIndices_);
  glGenBuffers(1, &instanceVbo_);
  // The vertex array remembers the buffer names and offsets set below. DrawBatch later replaces
  // only the buffers' contents, so this setup stays valid.
  glBindVertexArray(batchVao_);
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(render::BatchVertex));
  glEnableVertexAttribArray(kBatchPosition);
  glVertexAttribPointer(kBatchPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(render::BatchVertex, position)));
  glEnableVertexAttribArray(kBatchUv);
  glVertexAttribPointer(kBatchUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(render::BatchVertex, uv)));
  glEnableVertexAttribArray(kBatchColor);
  // Normalised bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(kBatchColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(render::BatchVertex, color)));
  glEnableVertexAttribArray(kBatchParams);
  glVertexAttribPointer(kBatchParams, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(render::BatchVertex, params)));
  // Recorded in the vertex array while still empty; the first DrawBatch with quads fills it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  glBindVertexArray(0);

  // Batch runs without a texture of their own sample this white pixel, so they can share the
  // textured shader.
  const unsigned char white[4] = {255, 255, 255, 255};
  white_.Create(1, 1, Texture::Format::kRgba, white, false);
  return true;
}

uint32_t Renderer::UploadFont(const render::Font& font) {
  // Zero means no texture, which DrawBatch replaces with the white one.
  if (!font.HasAtlas()) return 0;
  fontAtlas_.Create(font.AtlasSize(), font.AtlasSize(), Texture::Format::kCoverage,
                    font.Atlas().data(), true);
  return fontAtlas_.Id();
}

// Returns the GPU copy of a mesh, uploading it when its version differs. The pointer belongs to
// the cache and stays valid at least until eviction at the end of the frame.
GpuMesh* Renderer::Prepare(const Mesh& mesh) {
  MeshEntry& entry = meshes_[mesh.Id()];
  // Stamped on each use, which keeps the entry from being evicted.
  entry.lastFrame = frame_;
  // A new copy starts with a version of all ones, so a mesh with a different version uploads at
  // once.
  if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>();
  if (entry.gpu->Version() != mesh.Version()) {
    const auto* colors = reinterpret_cast<const glm::vec4*>(mesh.Colors().data());
    entry.gpu->Upload({mesh.Vertices(),
                       mesh.Normals(),
                       {colors, mesh.Colors().size()},
                       mesh.Uvs(),
                       mesh.Triangles(),
                       mesh.BoneIndices(),
                       mesh.BoneWeights()},
                      mesh.Version());
    ++stats_.meshUploads;
  }
  return entry.gpu.get();
}

void Renderer::EvictUnused() {
  // Ids are never reused, so a destroyed mesh's entry simply stops being touched.
  if (frame_ % 60 != 0) return;
  std::erase_if(meshes_,
                [&](const auto& kv) { return frame_ - kv.second.lastFrame > kEvictAfterFrames; });
}

void Renderer::Draw(const render::FrameDescription& frame, RenderTarget& target) {
  // Advanced before drawing, so Prepare stamps meshes with the current frame and EvictUnused sees
  // them at age zero.
  ++frame_;
  stats_ = {};
  target.Bind();
  glFrontFace(GL_CW);  // outward faces turn clockwise on screen: the view flips z
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  // The scissor test and the write masks also restrict glClear, so they are reset before the first
  // clear.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // With no camera to clear the target, it would keep its old contents beneath the canvas.
  if (frame.passCount == 0) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Uploaded once for all passes, since skinned items refer to their bones by row in this shared
  // buffer.
  if (!frame.boneRows.empty()) UploadBonePalettes(frame.boneRows);
  for (size_t i = 0; i < frame.passCount; ++i) DrawPass(frame.passes[i], frame.light);

  if (!frame.canvas.Empty()) {
    // Canvas quads cover each other purely in batch order, whatever depth the passes left behind.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const auto w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    // Maps pixels with a top-left origin to clip space: (0, 0) goes to (-1, 1) and (w, h) to (1,
    // -1). At a width of 800, x = 400 lands on 0.
    const glm::mat4 pixels(glm::vec4(2.0f / w, 0, 0, 0), glm::vec4(0, -2.0f / h, 0, 0),
                           glm::vec4(0, 0, -1, 0), glm::vec4(-1, 1, 0, 1));
    DrawBatch(frame.canvas, pixels);
  }
  glBindVertexArray(0);
  EvictUnused();
}

// Hands the queued commands to the driver without waiting for them to finish.
void Renderer::Submit() {
  glFlush();
}

void Renderer::UploadBonePalettes(const std::vector<glm::vec4>& rows) {
  // Every bound range is a whole palette, so the last one needs room past its own bones.
  const size_t bytes = rows.size() * sizeof(glm::vec4) + kPaletteBytes;
  glBindBuffer(GL_UNIFORM_BUFFER, paletteUbo_);
  if (bytes > paletteCapacityBytes_) {
    // At least doubles when it grows and never shrinks, so slowly rising bone counts rarely
    // enlarge it: needing 10001 bytes with a capacity of 10000 gives 20000.
    paletteCapacityBytes_ = std::max(bytes, paletteCapacityBytes_ * 2);
  }
  // Orphan the storage each frame so the driver need not wait for the previous frame's draws.
  glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(paletteCapacityBytes_), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(rows.size() * sizeof(glm::vec4)),
                  rows.data());
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

// Draws one camera's view over whatever earlier passes left, as far as its clear mode keeps it.
// Depth writes must be on at entry, or the depth clear would have no effect.
void Renderer::DrawPass(const render::CameraPass& pass, const render::LightParams& light) {
  switch (pass.clear) {
    case CameraClear::SolidColor:
      glClearColor(pass.clearColor.x, pass.clearColor.y, pass.clearColor.z, pass.clearColor.w);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Sky:  // the sky itself goes behind the opaque meshes, once they are in
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }
  const glm::mat4 viewProjection = pass.projection * pass.view;
  // The lists are members so their storage is reused between passes; they point into this pass's
  // items and are rebuilt for each pass.
  opaque_.clear();
  transparent_.clear();
  for (const render::MeshItem& item : pass.meshes)
    (item.transparent ? transparent_ : opaque_).push_back(&item);
  // Opaque: group by program, shader variant, then material, then mesh, so state changes stay
  // few.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const render::MeshItem* a, const render::MeshItem* b) {
              // False sorts before true, so rigid items come first and the program switch between
              // them and skinned items is kept rare.
              if (a->Skinned() != b->Skinned()) return a->Skinned() < b->Skinned();
              if (a->surface.unlit != b->surface.unlit) return a->surface.unlit < b->surface.unlit;
              if (a->materialKey != b->materialKey) return a->materialKey < b->materialKey;
              // The pointer order has no meaning beyond bringing equal meshes together for
              // instancing.
              return a->mesh < b->mesh;
            });
  // Transparent: far to near.
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const render::MeshItem* a, const render::MeshItem* b) {
                     // Items at equal depth keep the order in which they were listed, so they do
                     // not swap from frame to frame while that order holds.
                     return a->viewDepth > b->viewDepth;
                   });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (!opaque_.empty()) DrawMeshes(opaque_, viewProjection, light, true);
  if (pass.clear == CameraClear::Sky) DrawSky(pass);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still hidden by opaque ones but write no depth, so they cannot cut out
  // what is blended after them.
  glDepthMask(GL_FALSE);
  if (!pass.shadows.Empty()) {
    // Shadows lie on the ground: pull them forward a little so they win over it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    DrawBatch(pass.shadows, viewProjection);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  if (!transparent_.empty()) DrawMeshes(transparent_, viewProjection, light, false);
  if (!pass.effects.Empty()) DrawBatch(pass.effects, viewProjection);
  // Depth writes must be back on for the next pass, because glClear honours the mask.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::DrawSky(const render::CameraPass& pass) {
  // At the far plane, behind everything: only pixels no opaque mesh covers are shaded.
  glDepthFunc(GL_LEQUAL);
  // The sky is only a backdrop, so it leaves the depth values of the opaque meshes as they are.
  glDepthMask(GL_FALSE);
  glUseProgram(sky_.Id());
  glUniform4fv(skyTop_, 1, glm::value_ptr(pass.skyTop));
  glUniform4fv(skyBottom_, 1, glm::value_ptr(pass.skyBottom));
  // The triangle's three vertices read no buffers, so a vertex array with no attributes enabled is
  // bound for it.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

void Renderer::DrawMeshes(const std::vector<const render::MeshItem*>& items,
                          const glm::mat4& viewProjection, const render::LightParams& light,
                          bool opaque) {
  // Every item's matrix goes into one instance buffer; neighbours that share mesh and material
  // (the sort puts them together) are drawn by one instanced call. Skinned items each have their
  // own palette, so they are drawn one by one with the skinned program.
  instances_.clear();
  // Both lists run parallel to the items, including those skipped later, so an item's position is
  // also its instance number.
  mirrored_.clear();
  for (const render::MeshItem* item : items) {
    const glm::mat3 linear(item->model);
    // Normals need the inverse transpose to stay perpendicular under uneven scale: a scale of (2,
    // 1, 1) multiplies them by (0.5, 1, 1).
    instances_.push_back({item->model, glm::transpose(glm::inverse(linear))});
    // A negative determinant means the handedness is flipped, as with a scale of (-1, 1, 1).
    mirrored_.push_back(glm::determinant(linear) < 0.0f);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
  const LitProgram* program = nullptr;
  uint64_t currentMaterial = ~uint64_t{0};
  // Forces the first material to be sent even if its key happens to equal the starting value.
  bool first = true;
  // Matches the GL state at entry: Draw disables culling, and this method does so again before
  // returning.
  bool culling = false;
  for (size_t begin = 0; begin < items.size();) {
    const render::MeshItem* item = items[begin];
    size_t end = begin + 1;
    // Extends the run while neighbours can share a call. Items with meshes A, A, B and one
    // material give the runs [0, 2) and [2, 3); a skinned item stays alone. Mirrored copies are
    // kept apart because culling is chosen per run.
    while (end < items.size() && !item->Skinned() && !items[end]->Skinned() &&
           items[end]->mesh == item->mesh && items[end]->materialKey == item->materialKey &&
           mirrored_[end] == mirrored_[begin])
      ++end;
    const size_t firstInstance = begin;
    const auto count = static_cast<GLsizei>(end - begin);
    // Moved on before the skips below, which would otherwise repeat the same run forever.
    begin = end;
    if (item->mesh == nullptr) continue;
    GpuMesh* gpu = Prepare(*item->mesh);
    // Covers empty meshes and those whose indices Upload rejected.
    if (gpu->IndexCount() == 0) continue;
    // An opaque closed surface hides its own inward faces; a mirrored copy turns them the other
    // way on screen, so it keeps them.
    const bool cull = opaque && gpu->EnclosesVolume() && !mirrored_[firstInstance];
    // GL is touched only when the setting changes from the previous drawn run.
    if (cull != culling) {
      culling = cull;
      if (culling)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
    }
    // A mesh whose influences did not upload is drawn rigidly.
    const bool skinned = item->Skinned() && gpu->HasBones();
    const LitProgram* wanted = skinned ? &litSkinned_ : &lit_;
    // Uniform values are stored per program, so a switch resends the camera and light values and
    // makes the material count as unset.
    if (program != wanted) {
      program = wanted;
      glUseProgram(program->program.Id());
      const glm::vec3 direction = glm::normalize(light.direction);
      glUniformMatrix4fv(program->u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniform3fv(program->u.lightDirection, 1, glm::value_ptr(direction));
      glUniform3fv(program->u.lightColor, 1, glm::value_ptr(light.color));
      glUniform3fv(program->u.ambient, 1, glm::value_ptr(light.ambient));
      first = true;
    }
    // The key stands for the whole surface: items with equal keys must have equal parameters,
    // because later ones draw with the values sent for the first.
    if (first || item->materialKey != currentMaterial) {
      const render::SurfaceParams& s = item->surface;
      const LitUniforms& u = program->u;
      glUniform4fv(u.color, 1, glm::value_ptr(s.color));
      glUniform4fv(u.dimColor, 1, glm::value_ptr(s.dimColor));
      glUniform1i(u.hasDim, s.hasDim ? 1 : 0);
      glUniform1i(u.flatShading, s.flatShading ? 1 : 0);
      glUniform1i(u.vertexColors, s.vertexColors ? 1 : 0);
      glUniform1i(u.unlit, s.unlit ? 1 : 0);
      currentMaterial = item->materialKey;
      first = false;
      ++stats_.materialChanges;
    }
    // The offset is in bytes: row 32 starts at 512. The bound range has the full palette size even
    // when the mesh uses fewer bones.
    if (skinned)
      glBindBufferRange(GL_UNIFORM_BUFFER, kBonePaletteBinding, paletteUbo_,
                        static_cast<GLintptr>(item->firstBoneRow * sizeof(glm::vec4)),
                        static_cast<GLsizeiptr>(kPaletteBytes));
    gpu->Bind();
    // An attribute pointer captures the array buffer bound at that moment, so the instance buffer
    // must be bound before the slots are set, and after the mesh's vertex array, which records
    // them.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    auto instanced = [&](GLuint slot, GLint size, size_t offset) {
      glEnableVertexAttribArray(slot);
      // GL ES 3.0 instanced draws cannot start at a chosen instance, so the pointers are moved
      // instead: a run beginning at item 5 starts five Instance sizes into the buffer.
      glVertexAttribPointer(
          slot, size, GL_FLOAT, GL_FALSE, stride,
          reinterpret_cast<const void*>(firstInstance * sizeof(Instance) + offset));
      // Advances once per instance rather than once per vertex.
      glVertexAttribDivisor(slot, 1);
    };
    // A matrix attribute takes one slot per column: the model matrix fills slots 4 to 7 and the
    // normal matrix 8 to 10, just below the bone slots.
    for (GLuint column = 0; column < 4; ++column)
      instanced(kModel + column, 4, offsetof(Instance, model) + column * sizeof(glm::vec4));
    for (GLuint column = 0; column < 3; ++column)
      instanced(kNormalMatrix + column, 3,
                offsetof(Instance, normalMatrix) + column * sizeof(glm::vec3));
    gpu->DrawInstanced(count);
    ++stats_.drawCalls;
  }
  // Sky, batches and later passes are drawn without culling.
  glDisable(GL_CULL_FACE);
}

// Draws the batch's quads run by run, one call for each run, in the order the batch holds them.
// Depth and blend state are left to the caller.
void Renderer::DrawBatch(const render::QuadBatch& batch, const glm::mat4& viewProjection) {
  const uint32_t quads = batch.QuadCount();
  // Bound before the index buffer is touched, since that binding would otherwise be recorded in
  // whichever vertex array was last in use.
  glBindVertexArray(batchVao_);
  if (quads > batchCapacityQuads_) {
    // Indices 0 1 2, 2 3 0 per quad, grown in powers of two.
    size_t capacity = std::max<size_t>(256, batchCapacityQuads_);
    while (capacity < quads) capacity *= 2;
    std::vector<uint32_t> indices(capacity * 6);
    for (uint32_t q = 0; q < capacity; ++q) {
      const uint32_t v = q * 4;
      // Two triangles share the diagonal between corners 0 and 2; quad 1 becomes 4 5 6, 6 7 4.
      const uint32_t quad[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
      std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // The index pattern is the same for every batch, so it is rebuilt only when a batch exceeds
    // this size.
    batchCapacityQuads_ = capacity;
  }
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
  // Orphan the buffer each time so the driver need not wait for the previous draw.
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(render::BatchVertex)),
               batch.Vertices().data(), GL_STREAM_DRAW);
  glUseProgram(batch_.Id());
  glUniformMatrix4fv(batchViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(batchTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  for (const render::BatchRun& run : batch.Runs()) {
    glBindTexture(GL_TEXTURE_2D, run.texture != 0 ? run.texture : white_.Id());
    // The start is a byte offset into the index buffer: a run whose first quad is 10 begins at 10
    // * 6 * 4 = 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(run.firstQuad) * 6 *
                                                 sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
}

}  // namespace ink::gl
