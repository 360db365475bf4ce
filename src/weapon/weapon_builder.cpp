/*
 * Turns pointer input into a stroke, one step per frame. The loop started by InitWeaponBuilder
 * runs Draw, which opens a stroke on a press that hits the drawing surface, extends it while the
 * pointer moves and ink remains, and closes it on release. An accepted point goes both into
 * points, which measures the ink, and into the current line, whose own list CreateSplineMesh
 * reads. The list of lines tells a release whether there is a stroke to finish, so it is emptied
 * once that stroke is handled.
 */
#include "src/weapon/weapon_builder.hpp"

#include <algorithm>
#include <limits>

#include "engine/canvas/slider.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/geometry/spline_computer.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/tween/canvas_tweens.hpp"

namespace ink::game {
namespace {

constexpr float kMinInkPercent = 15.0f;  // a shorter stroke is thrown away on release
constexpr float kStillDistance = 1e-4f;  // finger movement below this adds no point
constexpr float kLineLift = 0.01f;       // the line floats just above the surface
constexpr float kInkSliderSeconds = 0.3f;

}  // namespace

void WeaponBuilder::VisitFields(FieldVisitor& v) {
  v("drawLayer", drawLayer);
  v("weaponMat", weaponMat);
  v("drawPlane", drawPlane);
  v("splineTemplate", splineTemplate);
  // inkVolume divides the ink fraction and the 15 % rule, so it stays above zero.
  v("inkVolume", inkVolume, Range::Positive(1e6));
  v("inkSlider", inkSlider);
  v("weaponScaleFactor", weaponScaleFactor, Range::Positive(100));
  v("splineThickness", splineThickness, Range::Positive(100));
  v("hapticDelay", hapticDelay, Range{0, 60});
  v("onWeaponReadyEvent", onWeaponReadyEvent);
  v("weaponHolder", weaponHolder);
  v("camera", camera);
  v("lineRendererTemplate", lineRendererTemplate);
  v("onStartDrawing", onStartDrawing);
  v("onStopDrawing", onStopDrawing);
  v("onInkLeftChanged", onInkLeftChanged);
  v("onReleaseDrawing", onReleaseDrawing);
}

// Nothing here stops an earlier loop, so a second call would handle the same input twice per
// frame.
void WeaponBuilder::InitWeaponBuilder() {
  weaponBuilderCor = StartRoutine(Build());
}

Routine WeaponBuilder::Build() {
  for (;;) {
    Draw();
    co_await NextFrame{};
  }
}

void WeaponBuilder::Draw() {
  const Input& input = GetEngine().GetInput();
  const glm::vec2 pointer = input.PointerPosition();

  if (input.PointerDown()) {
    if (!HitOnDrawPanel(pointer)) return;  // a press off the surface starts nothing
    pressedPosition = WorldPosition(pointer);
    if (!Approximately(pressedPosition, glm::vec3(0.0f))) RemoveExistingWeapons();
    pressed = true;
    inkUsed = 0.0f;
    drawLength = 0.0f;
    points.clear();
    // Without a template no line is listed, and the release then finds nothing to build from,
    // however long the stroke was.
    if (lineRendererTemplate) {
      GameObject* lineObject = GetScene().Instantiate(*lineRendererTemplate);
      DrawLineRenderer* line = lineObject->GetComponent<DrawLineRenderer>();
      if (!line) line = lineObject->AddComponent<DrawLineRenderer>();
      line->Init();
      drawLineRenderer = line;
      drawLineRenderers.push_back(line);
    }
    onStartDrawing.Invoke();
  } else if (input.PointerUp()) {
    if (pressed) onReleaseDrawing.Invoke();
    pressed = false;
    if (GameObject* obj = drawObj.Get()) GetScene().Destroy(obj);
    if (SplineComputer* spline = instantSpline.Get()) GetScene().Destroy(&spline->GetGameObject());
    if (!drawLineRenderers.empty()) {
      // With the default volume of 4, a stroke needs at least 0.6 units of counted ink: 0.5 gives
      // 12.5 percent and is dropped.
      if (inkUsed / inkVolume * 100.0f < kMinInkPercent) {
        DestroyStrokeLines();
        points.clear();
        return;
      }
      // The lines must outlive this call, because the weapon is built from their points and not
      // from the builder's own list.
      CreateSplineMesh();
      DestroyStrokeLines();
      onStopDrawing.Invoke();
    }
  }

  // Drag: at most one point per frame, wherever the finger is.
  if (!pressed) return;
  const glm::vec3 point = WorldPosition(pointer);
  if (Approximately(point, glm::vec3(0.0f))) return;  // off the drawing surface
  // The previous position survives from the last stroke, so a press exactly where that one ended
  // adds no point until the finger moves.
  if (glm::distance(point, prevPosition) <= kStillDistance) return;
  if (!(inkUsed < inkVolume)) return;
  prevPosition = point;
  hapticElapsedTime += Time().deltaTime;
  if (hapticElapsedTime >= hapticDelay) hapticElapsedTime = 0.0f;
  // The segment from the first point to the second is free.
  if (points.size() >= 2) inkUsed += glm::distance(points.back(), point);
  // A point that would reach the volume is not added, yet its ink stays counted, which blocks
  // further points until the next press. With volume 4 and points 1 apart, the third to fifth
  // points bring the ink to 1, 2 and 3; the sixth makes it 4 and is left out.
  if (inkUsed < inkVolume) {
    points.push_back(point);
    if (DrawLineRenderer* line = drawLineRenderer.Get()) line->AddPoint(point);
    inkUsed = std::clamp(inkUsed, 0.0f, inkVolume);
    ShowInkLeft();
  }
}

void WeaponBuilder::ShowInkLeft() {
  // Earlier tweens keep running; the newest one ends last and wins.
  const float left = (inkVolume - inkUsed) / inkVolume;
  if (Slider* slider = inkSlider.Get()) DOValue(*slider, left, kInkSliderSeconds);
  onInkLeftChanged.Invoke(left);
}

void WeaponBuilder::DestroyStrokeLines() {
  for (const Ref<DrawLineRenderer>& line : drawLineRenderers)
    if (DrawLineRenderer* l = line.Get()) GetScene().Destroy(&l->GetGameObject());
  drawLineRenderers.clear();
}

// On a miss, or with no camera, the result is false and the point is left untouched.
bool WeaponBuilder::CastDrawRay(const glm::vec2& screenPosition, glm::vec3& point) {
  const Camera* cam = camera.Get();
  if (!cam) return false;
  const Ray ray = cam->ScreenPointToRay(screenPosition);
  RaycastHit hit;
  if (!PhysicsWorld::Of(GetEngine())
           .Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(), drawLayer,
                    hit))
    return false;
  point = hit.point;
  return true;
}

bool WeaponBuilder::HitOnDrawPanel(const glm::vec2& screenPosition) {
  glm::vec3 point;
  return CastDrawRay(screenPosition, point);
}

glm::vec3 WeaponBuilder::WorldPosition(const glm::vec2& screenPosition) {
  glm::vec3 point{0.0f};
  if (!CastDrawRay(screenPosition, point)) return glm::vec3(0.0f);
  // The lift has no effect on the weapon's shape, since StrokeControlPoints measures from the
  // first point.
  return point + glm::vec3(0.0f, kLineLift, 0.0f);
}

// Also cancels a weapon still waiting in CreateRealMesh, whose tube disappears with its spline
// object. A finished weapon is not in this list and stays.
void WeaponBuilder::RemoveExistingWeapons() {
  for (const Ref<GameObject>& w : weapons)
    if (GameObject* obj = w.Get()) GetScene().Destroy(obj);
  weapons.clear();
}

void WeaponBuilder::EnableDrawCamera(bool enable) {
  if (Camera* cam = camera.Get()) cam->GetGameObject().SetActive(enable);
}

void WeaponBuilder::RenderLine() {
  for (const Ref<DrawLineRenderer>& line : drawLineRenderers)
    if (DrawLineRenderer* l = line.Get()) l->UpdateLine();
}

}  // namespace ink::game
