#pragma once
// Breakable objects: the object's mesh is cut into convex pieces (ahead of time, or at the
// moment of breaking), and Break swaps the object for those pieces as rigid bodies.
#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"

namespace ink {

class GameObject;

class PreFracturedGeometry : public Component {
 public:
  // Above zero, the cuts gather within this distance of the break point (of the mesh's centre
  // when cutting ahead); zero spreads them over the whole object.
  float fractureRadius = 0.0f;
  int numberOfPieces = 10;
  // How many times it can break: 0 never breaks; each piece can break generations - 1 times.
  int generations = 1;
  int iterations = 0;  // relaxation passes of the cut: more even piece sizes
  // Optional template copied for every piece (its own renderer, collider and body are kept).
  PrefabRef fractureTemplate;
  // Where the pieces go when it breaks; empty: the scene's root.
  Ref<GameObject> piecesParent;
  // The inactive holder the pieces are cut into, and which becomes their root when it breaks
  // (content may supply one, e.g. under piecesParent; otherwise the first cut makes one). A
  // holder that is already active holds another break's pieces and is not used again.
  Ref<GameObject> generatedPieces;
  // Mass per unit of volume; zero shares this object's body mass (or 1) among the pieces.
  float density = 0.0f;
  // Raised when it breaks, with the broken object and the root of its pieces.
  Event<GameObject*, GameObject*> onFractureEvent;

  // Cuts the object's mesh (its own MeshFilter, else those of its children) into pieces, kept
  // inactive under generatedPieces (replacing any cut before). False when there is no mesh.
  bool Prefracture();
  // Replaces the object by its pieces (`localPoint` in this object's coordinates; the cut
  // happens now, around that point, unless Prefracture ran). The holder takes the object's
  // place under piecesParent and becomes active, the pieces move on as the object moved, the
  // event is raised, and the object is deactivated and destroyed. Returns the pieces' root;
  // nullptr when it cannot break (generations 0, already breaking, nothing to cut).
  GameObject* Break(const glm::vec3& localPoint);
  bool IsBreaking() const { return breaking_; }

  void VisitFields(FieldVisitor& v) override;

 private:
  bool Cut(const glm::vec3* seedCentre);
  void ForgetHolderInUse();

  bool breaking_ = false;
};

}  // namespace ink
