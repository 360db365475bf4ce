/*
 * Keeps a tube mesh in step with a spline. Awake finds the source, listens to its onRebuild and
 * builds once; after that each event runs Rebuild, which samples the curve, brings the samples
 * into this object's coordinates, sweeps them into data_ and hands the arrays to the mesh.
 */
#include "engine/geometry/tube_generator.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/geometry/spline_computer.hpp"
#include "engine/geometry/tube_sweep.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"

namespace ink {

SplineComputer* TubeGenerator::Source() const {
  if (SplineComputer* s = spline.Get()) return s;
  return GetGameObject().GetComponentInParent<SplineComputer>();
}

void TubeGenerator::Awake() {
  Subscribe();
  Rebuild();
}

void TubeGenerator::OnDestroy() {
  Unsubscribe();
}

void TubeGenerator::Subscribe() {
  SplineComputer* source = Source();
  if (!source || subscribedTo_ == source) return;
  // Drops the old listener before listenerId_ is overwritten; with the id lost, the old spline
  // would go on triggering rebuilds here.
  Unsubscribe();
  // The listener holds a weak reference: a destroyed generator is simply skipped.
  listenerId_ = source->onRebuild.AddListener([self = Ref<TubeGenerator>(this)] {
    if (TubeGenerator* tube = self.Get()) tube->Rebuild();
  });
  subscribedTo_ = source;
}

void TubeGenerator::Unsubscribe() {
  if (SplineComputer* old = subscribedTo_.Get()) old->onRebuild.RemoveListener(listenerId_);
  subscribedTo_.Reset();
  listenerId_ = 0;
}

void TubeGenerator::Rebuild() {
  SplineComputer* source = Source();
  // The spline field or the parent may have changed since the last build, so the subscription
  // follows the source found now.
  if (source && subscribedTo_ != source) Subscribe();
  if (source) {
    source->SampleInSplineSpace(samples_, samplesPerSegment);
    // Spline to world to this object in one matrix: for a World spline and an unturned, unscaled
    // object at (10, 0, 0), a sample at (12, 0, 0) lands on (2, 0, 0).
    const glm::mat4 toLocal = GetGameObject().WorldToLocalMatrix() * source->SplineToWorld();
    if (toLocal != glm::mat4(1.0f)) TransformSamples(samples_, toLocal);
  } else {
    // Without samples SweepTube clears data_, so a tube rebuilt without a spline becomes empty
    // instead of keeping its last shape.
    samples_.clear();
  }
  SweepTube(samples_,
            {.sides = std::clamp(sides, kMinSides, kMaxSides),
             .radius = sizeMultiplier,
             .caps = caps,
             .doubleSided = doubleSided,
             .uvLengthScale = uvScale},
            data_);

  // A copied template shares its filter's mesh with the original; this generator writes only
  // into a mesh of its own.
  MeshFilter* filter = GetGameObject().GetComponent<MeshFilter>();
  if (!filter) filter = GetGameObject().AddComponent<MeshFilter>();
  if (!mesh_) mesh_ = std::make_shared<Mesh>("Tube");
  filter->mesh = mesh_;
  mesh_->Clear();
  mesh_->SetVertices(data_.vertices);
  mesh_->SetNormals(data_.normals);
  mesh_->SetUvs(data_.uvs);
  mesh_->SetColors(std::span<const glm::vec4>(data_.colors));
  mesh_->SetTriangles(data_.indices);
}

void TubeGenerator::VisitFields(FieldVisitor& v) {
  v("spline", spline);
  v("sides", sides, Range{TubeGenerator::kMinSides, TubeGenerator::kMaxSides});
  v("samplesPerSegment", samplesPerSegment, Range{0, 64});
  v("caps", caps);
  v("doubleSided", doubleSided);
  v("sizeMultiplier", sizeMultiplier, Range{0, 100});
  v("uvScale", uvScale, Range{-1000, 1000});
}

}  // namespace ink
