/*
 * Poses a skinned mesh from its bone objects: ComputeSkinMatrices makes one matrix per bone the
 * mesh uses, and BoundsFor turns those matrices into a world box. The setters and Awake store the
 * bones and bind matrices and check that their counts fit. Nothing computed is cached, so matrices
 * and bounds match only while the bones hold still between the two calls.
 */
#include "engine/render/skinned_mesh_renderer.hpp"

#include <algorithm>

#include <glm/matrix.hpp>

#include "engine/core/log.hpp"
#include "engine/render/detail/material_instance.hpp"

namespace ink {

Material* SkinnedMeshRenderer::material() {
  return render::OwnMaterial(sharedMaterial, ownsInstance_);
}

void SkinnedMeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  sharedMaterial = std::move(m);
  // The new material may be shared; left set, the flag would mark it as this renderer's own copy.
  ownsInstance_ = false;
}

void SkinnedMeshRenderer::SetBones(std::vector<Ref<GameObject>> bones) {
  bones_ = std::move(bones);
  // The matrices usually come next: only the bone count is checked yet.
  CheckSetup(false);
}

void SkinnedMeshRenderer::SetInverseBindMatrices(std::vector<glm::mat4> matrices) {
  inverseBindMatrices_ = std::move(matrices);
  CheckSetup(true);
}

void SkinnedMeshRenderer::BindToCurrentPose() {
  const glm::mat4& self = GetGameObject().LocalToWorldMatrix();
  inverseBindMatrices_.resize(bones_.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    const GameObject* bone = bones_[i].Get();
    // Maps mesh space into bone space, so the bone's unchanged matrix times this gives `self`
    // again. With the object at x = 2 and the bone at x = 5 this shifts by -3; once the bone is at
    // 6, its vertices sit at 3, moved by one.
    inverseBindMatrices_[i] =
        bone != nullptr ? glm::inverse(bone->LocalToWorldMatrix()) * self : glm::mat4(1.0f);
  }
}

void SkinnedMeshRenderer::Awake() {
  // Content that names bones but no matrices was laid out in its bind pose.
  if (inverseBindMatrices_.empty() && !bones_.empty()) BindToCurrentPose();
  CheckSetup(true);
}

void SkinnedMeshRenderer::CheckSetup(bool matricesToo) const {
  const size_t bones = std::max(bones_.size(), mesh ? mesh->BoneCount() : 0);
  // ComputeSkinMatrices comes through here on every call, so the count last warned about is
  // remembered; only a different excess warns again.
  if (bones > kMaxSkinBones && bones != warnedBones_) {
    log::Warning(
        "SkinnedMeshRenderer on '{}': {} bones, more than the {} a skinned mesh is drawn with; "
        "bones from number {} on do not move the mesh",
        GetGameObject().Name(), bones, kMaxSkinBones, kMaxSkinBones + 1);
    warnedBones_ = bones;
  }
  const size_t matrices = inverseBindMatrices_.size();
  if (matricesToo && matrices > 0 && matrices < bones_.size() && matrices != warnedMatrices_) {
    log::Warning(
        "SkinnedMeshRenderer on '{}': {} bones but {} inverse bind matrices; the rest count as "
        "the identity",
        GetGameObject().Name(), bones_.size(), matrices);
    warnedMatrices_ = matrices;
  }
}

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<glm::mat4>& out) const {
  // An empty result tells BoundsFor and other callers that no bone moves the mesh.
  out.clear();
  if (!mesh || !mesh->HasBoneInfluences()) return;
  CheckSetup(true);
  const glm::mat4& self = GetGameObject().LocalToWorldMatrix();
  const size_t count = std::min(mesh->BoneCount(), kMaxSkinBones);
  out.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const GameObject* bone = i < bones_.size() ? bones_[i].Get() : nullptr;
    if (bone == nullptr) {
      out[i] = self;  // a bone that is gone leaves its vertices in the bind pose
    } else if (i < inverseBindMatrices_.size()) {
      out[i] = bone->LocalToWorldMatrix() * inverseBindMatrices_[i];
    } else {
      out[i] = bone->LocalToWorldMatrix();
    }
  }
}

Bounds SkinnedMeshRenderer::BoundsFor(std::span<const glm::mat4> skinMatrices) const {
  const glm::mat4& self = GetGameObject().LocalToWorldMatrix();
  if (!mesh) return {GetGameObject().Position(), glm::vec3(0.0f)};
  if (!mesh->HasBoneInfluences()) return mesh->GetBounds().Transformed(self);
  VertexBox world;
  // Two opposite corners are enough, since the transformed bounds are again an axis-aligned box.
  auto add = [&world](const Bounds& b) {
    world.Add(b.Min());
    world.Add(b.Max());
  };
  const std::vector<VertexBox>& boxes = mesh->BoneBoxes();
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i].empty) continue;
    // Bones past the palette lose their weight when drawn: their vertices stay with the others.
    add(boxes[i].bounds.Transformed(i < skinMatrices.size() ? skinMatrices[i] : self));
  }
  if (!mesh->UnweightedBox().empty) add(mesh->UnweightedBox().bounds.Transformed(self));
  return world.empty ? Bounds{GetGameObject().Position(), glm::vec3(0.0f)} : world.bounds;
}

// Builds a fresh matrix list on each call; a caller that already holds this pose's matrices can
// pass them to BoundsFor instead.
Bounds SkinnedMeshRenderer::GetBounds() const {
  std::vector<glm::mat4> skin;
  ComputeSkinMatrices(skin);
  return BoundsFor(skin);
}

}  // namespace ink
