#pragma once
// How a readied weapon is made breakable: the fracture package's two components on its root, with
// the game's settings. A weapon breaks only on enemies, and its pieces fly on the weapon layer.

#include "engine/core/prefab.hpp"

namespace ink {
class FractureOnCollision;
class GameObject;
}  // namespace ink

namespace ink::game {

// `piecesHolder` is a fresh copy of the pieces template: the pieces go below it, into its first
// child, which is switched off here. `pieceTemplate` (may be empty) is copied for every piece. The
// weapon stays unarmed: set `fired` on the returned component at launch.
FractureOnCollision& MakeWeaponBreakable(GameObject& root, GameObject& piecesHolder,
                                         const PrefabRef& pieceTemplate = {});

}  // namespace ink::game
