#pragma once
// Breaks its object when an armed strike is hard enough, and sends the pieces flying from the
// impact. Sits on the object that carries the PreFracturedGeometry. Which strikes count and
// where the pieces go are the game's to say (breakOnTag, piecesLayer).
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace ink {

class GameObject;
class PreFracturedGeometry;
class RigidBody;

class FractureOnCollision : public Component {
 public:
  // Field names as content gives them.
  float ForceThreshold = 0.0f;      // weaker strikes than this leave the object whole
  bool fired = false;               // armed: an unarmed object never breaks
  float ForceFalloffRadius = 1.0f;  // pieces farther than this from the impact get no push
  bool AdjustForKinematic = true;   // a kinematic object hands its momentum to what it struck
  // Only strikes on colliders with this tag break it; empty: a strike on any collider.
  std::string breakOnTag;
  // The layer, by name, that the pieces move to; empty: they keep the layer they were made on.
  std::string piecesLayer;

  void Awake() override;
  void OnDestroy() override;
  void OnCollisionEnter(const Collision& collision) override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void OnFracture(GameObject* broken, GameObject* piecesRoot);
  PreFracturedGeometry* Fracture() const;

  // The latest armed strike on a collider it breaks on, kept for the fracture event that
  // follows it.
  glm::vec3 _impactVelocity{0.0f};
  float _impactMass = 0.0f;
  glm::vec3 _impactPoint{0.0f};
  Ref<RigidBody> _impactBody;

  Ref<PreFracturedGeometry> subscribedTo_;
  int listenerId_ = 0;
};

}  // namespace ink
