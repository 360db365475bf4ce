#pragma once
// What the model-file fuzzer checks for one input, shared with the test that replays the corpus:
// loading never crashes, a rejected file says why in one line, and an accepted one holds only
// indices that are safe to follow, so the pose jobs can run on it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/animation/gltf_loader.hpp"
#include "engine/animation/local_to_model.hpp"
#include "engine/animation/sampling.hpp"

namespace ink::fuzz {

[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "accepted model breaks its promise: %s\n", what);
  std::abort();
}

// Returns true when the bytes were a usable model. Aborts when a promise of the loader is broken.
inline bool CheckModelBytes(const uint8_t* data, size_t size) {
  const ModelLoadResult r = LoadModelFromMemory(std::span<const uint8_t>(data, size), "model");
  if (!r.model) {
    if (r.error.empty() || r.error.find('\n') != std::string::npos) Broken("error line");
    return false;
  }
  const ModelData& m = *r.model;
  const Skeleton skeleton = m.MakeSkeleton();
  if (!CheckSkeleton(skeleton).empty()) Broken("node order");
  for (const ModelNode& n : m.nodes) {
    if (n.mesh >= static_cast<int>(m.meshes.size()) || n.skin >= static_cast<int>(m.skins.size()))
      Broken("node references");
    if (n.mesh < 0 || n.skin < 0) continue;
    const size_t joints = m.skins[static_cast<size_t>(n.skin)].joints.size();
    for (const ModelPrimitive& p : m.meshes[static_cast<size_t>(n.mesh)].primitives)
      for (const auto& j : p.joints)
        if (j.x >= joints || j.y >= joints || j.z >= joints || j.w >= joints) Broken("joints");
  }
  for (const ModelMesh& mesh : m.meshes)
    for (const ModelPrimitive& p : mesh.primitives) {
      for (uint32_t i : p.indices)
        if (i >= p.positions.size()) Broken("indices");
      if (p.material >= static_cast<int>(m.materials.size())) Broken("material");
    }
  for (const ModelSkin& s : m.skins) {
    if (s.joints.size() > static_cast<size_t>(kMaxSkinJoints) ||
        s.inverseBind.size() != s.joints.size())
      Broken("skin size");
    for (int j : s.joints)
      if (j < 0 || j >= skeleton.BoneCount()) Broken("skin joints");
  }
  std::vector<BoneTransform> pose(skeleton.parents.size());
  std::vector<glm::mat4> model(skeleton.parents.size());
  for (const AnimationClip& clip : m.clips) {
    if (!CheckClip(clip, skeleton.BoneCount()).empty()) Broken("clip");
    for (float t : {0.0f, clip.duration * 0.5f, clip.duration})
      SampleClip(clip, t, skeleton.bindPose, pose, {.wrap = TimeWrap::Loop});
    LocalToModel(skeleton, pose, model);
  }
  for (const ModelSkin& s : m.skins) {
    std::vector<glm::mat4> palette(s.joints.size());
    SkinningPalette(model, s.joints, s.inverseBind, palette);
  }
  return true;
}

}  // namespace ink::fuzz
