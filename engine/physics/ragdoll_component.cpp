/*
 * Resolves eleven bone names to objects, builds one ragdoll from them, and switches it between
 * limp and animated. Start and GoLimp both go through Build, which leaves its result in parts_ or
 * latches failed_. GoAnimated never builds; it only acts on parts that exist.
 */
#include "engine/physics/ragdoll_component.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace ink {
void Ragdoll::VisitFields(FieldVisitor& v) {
  v("hips", hips);
  v("chest", chest);
  v("head", head);
  v("upperArmL", upperArmL);
  v("lowerArmL", lowerArmL);
  v("upperArmR", upperArmR);
  v("lowerArmR", lowerArmR);
  v("upperLegL", upperLegL);
  v("lowerLegL", lowerLegL);
  v("upperLegR", upperLegR);
  v("lowerLegR", lowerLegR);
  v("mass", mass);
  v("drag", drag);
  v("angularDrag", angularDrag);
}

void Ragdoll::Start() {
  Build();
}

bool Ragdoll::Build() {
  // A repeated call, such as GoLimp after Start, must not add a second set of limbs.
  if (parts_.IsValid()) return true;
  if (failed_) return false;
  using R = RagdollRole;
  const std::pair<R, const std::string*> names[] = {
      {R::Hips, &hips},           {R::Chest, &chest},         {R::Head, &head},
      {R::UpperArmL, &upperArmL}, {R::LowerArmL, &lowerArmL}, {R::UpperArmR, &upperArmR},
      {R::LowerArmR, &lowerArmR}, {R::UpperLegL, &upperLegL}, {R::LowerLegL, &lowerLegL},
      {R::UpperLegR, &upperLegR}, {R::LowerLegR, &lowerLegR}};
  RagdollBones bones;
  for (const auto& [role, name] : names) {
    bones[role] = GetGameObject().FindDescendant(*name);
    if (bones[role] != nullptr) continue;
    GetEngine().GetLog().Warning("Ragdoll on '{}': no bone named '{}' for the {}; no ragdoll",
                                 GetGameObject().Name(), *name, RagdollRoleName(role));
    // The first missing bone ends the search before AddRagdoll runs, so no limbs are added; other
    // missing names go unreported.
    failed_ = true;
    return false;
  }
  parts_ = AddRagdoll(bones, {.mass = mass, .drag = drag, .angularDrag = angularDrag});
  failed_ = !parts_.IsValid();
  return !failed_;
}

void Ragdoll::GoLimp() {
  if (!Build()) return;
  // The ink:: picks the free function; a bare GoLimp would find this member.
  ink::GoLimp(parts_);
  limp_ = true;
}

void Ragdoll::GoAnimated() {
  if (!parts_.IsValid()) return;
  ink::GoAnimated(parts_);
  limp_ = false;
}

}  // namespace ink
