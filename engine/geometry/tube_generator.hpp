#pragma once
// Sweeps the tube along a spline into the MeshFilter of its own object (a child of the spline's
// object in the weapon template). The mesh is rebuilt the moment the spline changes.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/geometry/mesh_data.hpp"
#include "engine/geometry/spline.hpp"

namespace ink {

class Mesh;
class SplineComputer;

class TubeGenerator : public Component {
 public:
  // Sides around the tube: fewer is no tube, more only costs memory (content is held to this
  // range, and a sweep never uses more).
  static constexpr int kMinSides = 3;
  static constexpr int kMaxSides = 64;

  // The spline to follow; when empty, the nearest SplineComputer on this object or above it.
  Ref<SplineComputer> spline;
  int sides = 12;
  int samplesPerSegment = 0;  // 0: the spline's own sample rate
  bool caps = true;
  bool doubleSided = false;
  float sizeMultiplier = 1.0f;  // tube radius = sizeMultiplier * each point's size
  float uvScale = 1.0f;         // v per unit of length along the curve

  // Sweeps the tube again now (also after editing these fields directly).
  void Rebuild();
  // The mesh this generator owns and keeps in its object's MeshFilter.
  const std::shared_ptr<Mesh>& GeneratedMesh() const { return mesh_; }
  // The last sweep's arrays, in this object's local coordinates.
  const MeshData& GeneratedData() const { return data_; }

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  SplineComputer* Source() const;
  void Subscribe();
  void Unsubscribe();

  std::shared_ptr<Mesh> mesh_;
  Ref<SplineComputer> subscribedTo_;
  int listenerId_ = 0;
  std::vector<SplineSample> samples_;
  MeshData data_;
};

}  // namespace ink
