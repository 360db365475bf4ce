// Weapon creation: the released stroke becomes a spline object with a tube, and 0.1 seconds later
// the tube's mesh becomes four tilted blades merged into one weapon root.

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/scene.hpp"
#include "engine/geometry/spline_computer.hpp"
#include "engine/geometry/tube_generator.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "src/game/game_manager.hpp"
#include "src/ui/ui_manager.hpp"
#include "src/weapon/stroke_thinning.hpp"
#include "src/weapon/weapon.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace ink::game {
namespace {

constexpr double kTubeWaitSeconds = 0.1;
constexpr int kBladeCount = 4;
constexpr float kBladeTilt = 50.0f;  // degrees about x, before the turn about y

}  // namespace

// Measuring from the first point makes the weapon's shape independent of where on the surface it
// was drawn. With scale 1.8, a stroke from (1, 0, 2) to (2, 0, 2) gives (0, 0, 0) and (1.8, 0, 0).
std::vector<SplinePoint> StrokeControlPoints(const std::vector<glm::vec3>& stroke, float scale,
                                             float thickness) {
  std::vector<SplinePoint> out;
  if (stroke.empty()) return out;
  out.reserve(stroke.size());
  const glm::vec3 first = stroke.front();
  for (const glm::vec3& p : stroke) {
    out.push_back({.type = SplinePointType::SmoothMirrored,
                   .position = (p - first) * scale,
                   .color = Color{0.0f, 0.0f, 0.0f, 0.0f},
                   .normal = {0.0f, 1.0f, 0.0f},
                   .size = thickness,
                   .tangentIn = glm::vec3(0.0f),
                   .tangentOut = glm::vec3(0.0f)});
  }
  return out;
}

// Runs while the stroke lines still exist. Each usable line gets its own spline object and its own
// waiting routine; a line that is gone or has no points is skipped without affecting the others.
void WeaponBuilder::CreateSplineMesh() {
  RemoveExistingWeapons();
  for (const Ref<DrawLineRenderer>& lineRef : drawLineRenderers) {
    DrawLineRenderer* line = lineRef.Get();
    if (!line) continue;
    const std::vector<glm::vec3> source = ThinStroke(line->points);
    if (source.empty() || !splineTemplate) continue;

    GameObject* splineObject = GetScene().Instantiate(*splineTemplate);
    splineObject->SetName("Weapon Spline");
    SplineComputer* spline = splineObject->GetComponent<SplineComputer>();
    GameObject* tubeObject = splineObject->ChildCount() > 0 ? splineObject->GetChild(0) : nullptr;
    TubeGenerator* tube = tubeObject ? tubeObject->GetComponent<TubeGenerator>() : nullptr;
    if (!spline || !tube) {
      // Content is expected to supply both; without them there is no mesh to build from.
      GetScene().Destroy(splineObject);
      continue;
    }
    // The points are handed over in world coordinates, then kept relative to the spline object.
    spline->space = SplineSpace::World;
    spline->SetPoints(StrokeControlPoints(source, weaponScaleFactor, splineThickness));
    spline->SetSpace(SplineSpace::Local);
    tube->spline = spline;
    // The tube only supplies the mesh for the blades, so it is not drawn itself.
    if (auto* renderer = tubeObject->GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
    tube->doubleSided = true;
    tube->Rebuild();

    // Listing the object lets the next press or release remove it, even before its weapon has been
    // built.
    weapons.push_back(splineObject);
    StartRoutine(CreateRealMesh(tube));
  }
}

// Holds the tube by a weak reference across the wait and looks it up again afterwards, since the
// scene can change in between.
Routine WeaponBuilder::CreateRealMesh(Ref<TubeGenerator> tube) {
  co_await WaitSeconds{kTubeWaitSeconds};
  // A press on the drawing surface in the meantime removed the stroke: no weapon.
  TubeGenerator* generator = tube.Get();
  if (!generator) co_return;
  const MeshFilter* tubeFilter = generator->GetGameObject().GetComponent<MeshFilter>();
  std::shared_ptr<Mesh> mesh = tubeFilter ? tubeFilter->mesh : nullptr;

  // The earlier weapon goes only now, after the wait, so a stroke abandoned in the meantime leaves
  // it in place.
  if (GameObject* earlier = readyWeapon.Get()) GetScene().Destroy(earlier);
  GameObject* root = CreateWeapon(mesh);
  readyWeapon = root;
  onWeaponReadyEvent.Invoke(root);
}

GameObject* WeaponBuilder::CreateWeapon(const std::shared_ptr<Mesh>& mesh) {
  GameObject* root = GetScene().CreateObject();
  root->SetTag("Weapon");
  // The body is added ahead of Weapon, whose OnEnable looks it up to limit its angular speed and
  // does nothing without one. It stays kinematic until Drop releases it.
  root->AddComponent<RigidBody>()->SetKinematic(true);
  Weapon* weapon = root->AddComponent<Weapon>();

  const int weaponLayer = GetEngine().Layers().NameToLayer("Weapon");
  for (int i = 0; i < kBladeCount; ++i) {
    GameObject* blade = GetScene().CreateObject("Weapon_" + std::to_string(i));
    blade->SetTag("Weapon");
    blade->AddComponent<MeshFilter>()->mesh = mesh;
    blade->AddComponent<MeshRenderer>()->sharedMaterial = weaponMat;
    auto* collider = blade->AddComponent<MeshCollider>();
    collider->convex = true;
    if (mesh) collider->SetPoints(mesh->Vertices());
    // A negative index means that there is no such layer; the blade then keeps the one it has.
    if (weaponLayer >= 0) blade->SetLayer(weaponLayer);
    blade->SetParent(root);
    blade->SetLocalPosition(glm::vec3(0.0f));
    // Set after parenting, so the angles are relative to the root. The blades share the 50 degree
    // tilt and are turned to 0, 90, 180 and 270 degrees about y.
    blade->SetLocalEulerAngles({kBladeTilt, 90.0f * static_cast<float>(i), 0.0f});
  }

  // Merge bakes the blades' world matrices into the root's mesh, so the root must not be moved,
  // turned or scaled before this call.
  weapon->Merge();
  // The blades are inactive after the merge, so the root's renderer needs the material to show the
  // weapon.
  if (auto* renderer = root->GetComponent<MeshRenderer>()) renderer->SetMaterial(weaponMat);
  return root;
}

// The two steps are independent: the drawing surface is hidden even when there is no user
// interface to switch.
void WeaponBuilder::OnClickDone() {
  if (UIManager* ui = GameManager::UI()) ui->SwitchScreen(UIManager::Screen::GAME_PLAY_PANEL);
  if (GameObject* plane = drawPlane.Get()) plane->SetActive(false);
}

}  // namespace ink::game
