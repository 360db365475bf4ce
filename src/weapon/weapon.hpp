#pragma once
// The root of every drawn weapon. Held, it only spins; once launched (`fired`), every collision
// sets off a blast that hits the enemies just beyond the point of impact. A "Destroyer" trigger
// removes it, fired or not.

#include "engine/core/component.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/ref.hpp"

namespace ink {
class RigidBody;
}  // namespace ink

namespace ink::game {

class Weapon : public Component {
 public:
  LayerMask enemyLayer;  // set when the weapon is readied; not carried over to copies
  float weaponDownForce = 60.0f;
  bool fired = false;  // set by the player controller at launch; the only field copies keep
  int lastHitId = 0;
  Ref<RigidBody> rb;  // looked up where needed
  bool dropped = true;
  bool exploded() const { return false; }
  Event<> onBlast;  // each blast of a launched weapon (its sound and effects come from content)

  void VisitFields(FieldVisitor& v) override {
    v("fired", fired);
    v("onBlast", onBlast);
  }
  // A weapon needs a mesh filter and a mesh renderer: added here when missing.
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  void SetEnemyLayer(LayerMask layer) { enemyLayer = layer; }
  // Combines the blades below the root into the root's own mesh and one convex collider; the
  // blades stay inactive.
  void Merge();
  // Lets the body fall freely.
  void Drop();
  void AutoDestroy(float seconds);

 private:
  void Blast(const Collision& collision);
};

}  // namespace ink::game
