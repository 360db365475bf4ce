#pragma once
// A character's ragdoll as content describes it: the names of its bone objects by role (found
// below this object; the defaults are the shared character skeleton's), and its mass and drag.
// The limbs are added when it starts, with the bones at rest, and stay animated until GoLimp.

#include <string>

#include "engine/core/component.hpp"
#include "engine/physics/ragdoll.hpp"

namespace ink {

class Ragdoll : public Component {
 public:
  std::string hips = "Hips";
  std::string chest = "Chest";
  std::string head = "Head";
  std::string upperArmL = "UpperArmL";
  std::string lowerArmL = "ForearmL";
  std::string upperArmR = "UpperArmR";
  std::string lowerArmR = "ForearmR";
  std::string upperLegL = "ThighL";
  std::string lowerLegL = "ShinL";
  std::string upperLegR = "ThighR";
  std::string lowerLegR = "ShinR";
  float mass = 60.0f;
  float drag = 0.05f;
  float angularDrag = 0.6f;

  void VisitFields(FieldVisitor& v) override;
  void Start() override;

  // Adds the limbs if they are not there yet (a bone missing is logged once, naming it); true
  // when the ragdoll is built.
  bool Build();
  // The character goes limp: its limbs fall as they were posed. Builds first when needed.
  void GoLimp();
  // Back to the animation.
  void GoAnimated();
  bool IsLimp() const { return limp_; }
  const RagdollParts& Parts() const { return parts_; }

 private:
  RagdollParts parts_;
  bool limp_ = false;
  bool failed_ = false;  // the bones did not fit: said once, not tried again
};

}  // namespace ink
