#pragma once
// Draws a mesh that bends with a skeleton. Bones are ordinary scene objects; each vertex follows
// up to four of them (the mesh's bone influences), through the bone's inverse bind matrix: the
// inverse of where the bone was, in the mesh's space, when the mesh was modelled.
//
//   auto* skin = body->AddComponent<SkinnedMeshRenderer>();
//   skin->mesh = characterMesh;             // with SetBoneInfluences
//   skin->SetBones({hips, spine, head});    // index i of the influences moves bones[i]
//   skin->BindToCurrentPose();              // or SetInverseBindMatrices(from the model file)
//
// Where a vertex lands is the bones' doing alone: the renderer's own object only matters for
// vertices no bone moves (they keep their bind pose on it) and for bones that are gone.
//
// Content: {"type": "SkinnedMeshRenderer", "mesh": "Meshes/Arm", "sharedMaterial": "...",
//   "bones": ["#upper", "#lower"], "rootBone": "#upper",
//   "inverseBindMatrices": [[16 numbers, column by column], ...]}; without inverse bind
// matrices the bones' pose when the renderer wakes is taken as the bind pose.
#include <memory>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/bounds.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace ink {

// Matrices in content: 16 numbers, column by column (the order glTF and GLM use).
template <>
struct FieldTraits<glm::mat4> : PlainFieldTraits<glm::mat4> {
  static void Read(glm::mat4& f, const FieldValue& v, LoadContext&) {
    ReadNumbers(v, 16, &f[0][0], "16 numbers, column by column");
  }
};

class SkinnedMeshRenderer final : public Component {
 public:
  // The mesh with its bone influences (content: a mesh resource path).
  std::shared_ptr<Mesh> mesh;
  // The material shared with other renderers (content: a material resource path).
  std::shared_ptr<Material> sharedMaterial;
  // The top of the skeleton: what an animation drives the bones from.
  Ref<GameObject> rootBone;

  // This renderer's own material: on first call a copy of the shared one replaces it here.
  Material* material();
  // Draws with `m` from now on; a later material() call makes this renderer's own copy of it.
  void SetMaterial(std::shared_ptr<Material> m);

  // Index i of the mesh's bone influences follows bones[i]. More than kMaxSkinBones are kept but
  // only the first kMaxSkinBones move the mesh (with a warning naming this object).
  const std::vector<Ref<GameObject>>& Bones() const { return bones_; }
  void SetBones(std::vector<Ref<GameObject>> bones);
  // One per bone, in the mesh's space (missing ones count as the identity, with a warning).
  const std::vector<glm::mat4>& InverseBindMatrices() const { return inverseBindMatrices_; }
  void SetInverseBindMatrices(std::vector<glm::mat4> matrices);
  // Takes the bones' current placement, relative to this object, as the pose the mesh was
  // modelled in: drawn now, the mesh looks as it does without bones.
  void BindToCurrentPose();

  // Where each bone the mesh uses carries its vertices this frame: the bone's world matrix times
  // its inverse bind matrix (this object's matrix for a bone that is gone). At most kMaxSkinBones.
  void ComputeSkinMatrices(std::vector<glm::mat4>& out) const;
  // World box around the posed mesh from those matrices: each bone carries the bind-pose box of
  // the vertices it moves (a blended vertex lies between its bones' placements of it, so inside
  // the union). Exact for rigid parts, a little generous where bones blend; no vertex is visited.
  Bounds BoundsFor(std::span<const glm::mat4> skinMatrices) const;
  // World box around the mesh as the bones pose it now (a zero box at the object without a mesh).
  Bounds GetBounds() const;

  void Awake() override;
  void VisitFields(FieldVisitor& v) override {
    v("mesh", mesh);
    v("sharedMaterial", sharedMaterial);
    v("bones", bones_);
    v("rootBone", rootBone);
    v("inverseBindMatrices", inverseBindMatrices_);
  }

 private:
  // Warns once per set-up about bones past the palette and (when asked) missing inverse bind
  // matrices.
  void CheckSetup(bool matricesToo) const;

  std::vector<Ref<GameObject>> bones_;
  std::vector<glm::mat4> inverseBindMatrices_;
  bool ownsInstance_ = false;
  mutable size_t warnedBones_ = 0, warnedMatrices_ = 0;
};

}  // namespace ink
