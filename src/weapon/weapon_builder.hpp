#pragma once
// The drawing of a weapon: captures the player's stroke on the drawing surface within the ink
// budget, shows it as a line, and turns a long enough stroke into a four-bladed weapon that is
// handed over through onWeaponReadyEvent.
//
// Sections of the implementation: stroke capture (weapon_builder.cpp), the weapon mesh
// (weapon_builder_mesh.cpp), thinning (stroke_thinning.cpp).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/geometry/spline.hpp"
#include "src/weapon/draw_line_renderer.hpp"
#include "src/weapon/weapon_event.hpp"

namespace ink {
class Camera;
class Material;
class Mesh;
class Slider;
class SplineComputer;
class TubeGenerator;
}  // namespace ink

namespace ink::game {

class WeaponBuilder : public Component {
 public:
  // --- stroke state (run time) ---
  bool pressed = false;
  glm::vec3 pressedPosition{0.0f};
  glm::vec3 prevPosition{0.0f};  // last accepted point; kept from one stroke to the next
  Ref<DrawLineRenderer> drawLineRenderer;
  std::vector<Ref<DrawLineRenderer>> drawLineRenderers;
  std::vector<glm::vec3> points;

  // --- scene settings and run-time state, in the order the game declares them ---
  LayerMask drawLayer;
  std::shared_ptr<Material> weaponMat;
  std::vector<Ref<GameObject>> weapons;  // stroke spline objects not yet removed
  Ref<GameObject> drawPlane;
  Ref<GameObject> drawObj;  // nothing creates it; a release removes it when present
  PrefabRef splineTemplate;
  float inkVolume = 4.0f;  // must be above 0: content with less is rejected at load
  float inkUsed = 0.0f;
  Ref<Slider> inkSlider;
  Ref<SplineComputer> instantSpline;  // nothing creates it; a release removes it when present
  float weaponScaleFactor = 1.8f;
  float splineThickness = 0.5f;
  float hapticElapsedTime = 0.0f;
  float hapticDelay = 0.03f;
  RoutineHandle weaponBuilderCor;
  WeaponEvent onWeaponReadyEvent;
  // The latest finished weapon. Only one is kept: readying a new one removes it, so a long
  // session of drawing does not pile weapons (and their colliders) up in the scene.
  Ref<GameObject> readyWeapon;
  Ref<GameObject> weaponHolder;
  Ref<Camera> camera;
  PrefabRef lineRendererTemplate;
  Event<> onStartDrawing;
  Event<> onStopDrawing;  // only for strokes that become weapons
  // The drawing sound follows these two: the share of ink left (0..1) with every point the
  // moving finger adds, and the finger lifting from a stroke, kept or thrown away.
  Event<float> onInkLeftChanged;
  Event<> onReleaseDrawing;
  float drawLength = 0.0f;

  void VisitFields(FieldVisitor& v) override;
  // The stroke lines are refreshed after everything else has run this frame.
  void LateUpdate() override { RenderLine(); }

  // Starts the per-frame stroke handler (the player controller calls it when play starts).
  void InitWeaponBuilder();
  // One frame of stroke handling: press, release, then drag.
  void Draw();
  // Whether the ray from the drawing camera through a screen point hits the drawing surface.
  bool HitOnDrawPanel(const glm::vec2& screenPosition);
  // The drawing-surface point under a screen point, lifted 0.01 above it; zero on a miss.
  glm::vec3 WorldPosition(const glm::vec2& screenPosition);
  // Destroys the stroke spline objects of earlier weapons.
  void RemoveExistingWeapons();
  void ResetLineRenderer() { points.clear(); }
  // Kept for the player controller; the stroke line needs no switching.
  void EnableLineRenderer(bool /*enable*/) {}
  void EnableDrawCamera(bool enable);
  void RenderLine();

  // Turns every listed stroke line into a spline object and starts building its weapon.
  void CreateSplineMesh();
  // The weapon root for a tube mesh: four tilted blades merged into the root's own mesh and
  // convex collider, on a kinematic body (what CreateRealMesh does once its wait is over).
  GameObject* CreateWeapon(const std::shared_ptr<Mesh>& tubeMesh);
  // The done-drawing button: back to the play screen, drawing surface hidden.
  void OnClickDone();

 private:
  Routine Build();
  Routine CreateRealMesh(Ref<TubeGenerator> tube);
  bool CastDrawRay(const glm::vec2& screenPosition, glm::vec3& point);
  void DestroyStrokeLines();
  void ShowInkLeft();
};

// The control points of a thinned stroke: the first point at the origin, the others scaled away
// from it by `scale`, each of size `thickness`.
std::vector<SplinePoint> StrokeControlPoints(const std::vector<glm::vec3>& stroke, float scale,
                                             float thickness);

}  // namespace ink::game
