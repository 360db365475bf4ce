/*
 * Puts two cooperating components on the weapon root, one that describes the pieces and one that
 * reacts to collisions, and returns the second so the caller can arm it.
 */
#include "src/weapon/weapon_fracture.hpp"

#include "engine/core/game_object.hpp"
#include "engine/geometry/fracture_on_collision.hpp"
#include "engine/geometry/pre_fractured_geometry.hpp"

namespace ink::game {

namespace {
constexpr const char* kBreaksOnTag = "Enemy";
constexpr const char* kPiecesLayer = "Weapon";
}  // namespace

FractureOnCollision& MakeWeaponBreakable(GameObject& root, GameObject& piecesHolder,
                                         const PrefabRef& pieceTemplate) {
  auto* fracture = root.AddComponent<PreFracturedGeometry>();
  fracture->fractureRadius = 0.3f;
  fracture->numberOfPieces = 10;
  fracture->generations = 1;
  fracture->iterations = 1;
  fracture->fractureTemplate = pieceTemplate;
  fracture->piecesParent = &piecesHolder;
  // An empty holder leaves generatedPieces as AddComponent made it. Otherwise only the first child
  // is used, however many there are, and the holder's child list still owns it.
  if (piecesHolder.ChildCount() > 0) {
    GameObject* generated = piecesHolder.Children().front().get();
    generated->SetActive(false);
    fracture->generatedPieces = generated;
  }

  auto* breaker = root.AddComponent<FractureOnCollision>();
  breaker->ForceThreshold = 0.0f;
  breaker->ForceFalloffRadius = 8.0f;
  breaker->breakOnTag = kBreaksOnTag;
  breaker->piecesLayer = kPiecesLayer;
  return *breaker;
}

}  // namespace ink::game
