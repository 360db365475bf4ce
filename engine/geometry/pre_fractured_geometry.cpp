#include "engine/geometry/pre_fractured_geometry.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/geometry/convex_fracture.hpp"
#include "engine/geometry/mesh_hull_cache.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace ink {

namespace {

// Every vertex the object's children draw, in the object's own coordinates.
std::vector<glm::vec3> CollectChildPoints(GameObject& object) {
  std::vector<glm::vec3> points;
  const glm::mat4 worldToLocal = object.WorldToLocalMatrix();
  for (MeshFilter* filter : object.GetComponentsInChildren<MeshFilter>()) {
    if (!filter->mesh) continue;
    const glm::mat4 toLocal = worldToLocal * filter->GetGameObject().LocalToWorldMatrix();
    for (const glm::vec3& v : filter->mesh->Vertices()) {
      points.push_back(glm::vec3(toLocal * glm::vec4(v, 1.0f)));
    }
  }
  return points;
}

std::shared_ptr<Material> FindMaterial(GameObject& object) {
  if (MeshRenderer* own = object.GetComponent<MeshRenderer>()) return own->sharedMaterial;
  MeshRenderer* child = object.GetComponentInChildren<MeshRenderer>();
  return child ? child->sharedMaterial : nullptr;
}

// Each corner of a flat-shaded piece is repeated once per face; the collider needs it once.
std::vector<glm::vec3> DistinctPoints(std::vector<glm::vec3> points) {
  auto less = [](const glm::vec3& a, const glm::vec3& b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
  };
  std::sort(points.begin(), points.end(), less);
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

template <class T>
T* GetOrAdd(GameObject& object) {
  if (T* existing = object.GetComponent<T>()) return existing;
  return object.AddComponent<T>();
}

// The piece's arrays move into the mesh: the cut made them for it alone.
std::shared_ptr<Mesh> PieceMesh(MeshData&& data, const std::string& name) {
  // The vertices lie around the piece's centre: its object sits there, as does its centre of mass.
  auto mesh = std::make_shared<Mesh>(name);
  mesh->SetVertices(std::move(data.vertices));
  mesh->SetNormals(std::move(data.normals));
  mesh->SetUvs(std::move(data.uvs));
  mesh->SetColors(std::span<const glm::vec4>(data.colors));
  mesh->SetTriangles(std::move(data.indices));
  return mesh;
}

}  // namespace

bool PreFracturedGeometry::Prefracture() {
  return Cut(nullptr);
}

void PreFracturedGeometry::ForgetHolderInUse() {
  // An active holder already is the pieces' root of an earlier break (copies of an object share
  // its holder): those pieces are left alone, and this object is cut into a holder of its own.
  if (const GameObject* holder = generatedPieces.Get(); holder && holder->ActiveSelf())
    generatedPieces.Reset();
}

bool PreFracturedGeometry::Cut(const glm::vec3* seedCentre) {
  ForgetHolderInUse();
  GameObject& self = GetGameObject();
  // The object's own mesh, else those of its children. Only the own mesh can be shared (by
  // copies of the object), so only its hull is kept for the next cut.
  const MeshFilter* own = self.GetComponent<MeshFilter>();
  const Mesh* ownMesh = own ? own->mesh.get() : nullptr;
  std::vector<glm::vec3> childPoints;
  if (!ownMesh) childPoints = CollectChildPoints(self);
  const std::span<const glm::vec3> points =
      ownMesh ? std::span<const glm::vec3>(ownMesh->Vertices()) : childPoints;
  if (points.empty()) return false;

  FractureSettings settings{.pieceCount = std::max(1, numberOfPieces),
                            .relaxIterations = std::max(0, iterations)};
  if (fractureRadius > 0.0f) {
    settings.seedRadius = fractureRadius;
    if (seedCentre) {
      settings.seedCentre = *seedCentre;
    } else {
      glm::vec3 lo = points[0], hi = points[0];
      for (const glm::vec3& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
      settings.seedCentre = 0.5f * (lo + hi);
    }
  }
  Random& random = Rand();
  const Random01 random01 = [&random] { return random.Value(); };
  const std::shared_ptr<const PreparedHull> hull = ownMesh ? PreparedMeshHull(*ownMesh) : nullptr;
  std::vector<FracturePiece> pieces = hull ? FracturePrepared(*hull, settings, random01)
                                           : FractureConvex(points, settings, random01);
  if (pieces.empty()) return false;

  // Pieces are laid out in the object's own coordinates under the holder; Break puts the holder
  // where the object is. Without a holder from content, one is made on the object itself.
  GameObject* holder = generatedPieces.Get();
  if (holder) {
    const std::vector<std::shared_ptr<GameObject>> earlier = holder->Children();
    for (const auto& old : earlier) {
      old->SetParent(nullptr, false);  // out of the holder at once; gone at the end of the frame
      old->SetActive(false);
      GetScene().Destroy(old.get());
    }
  } else {
    holder = GetScene().CreateObject(self.Name() + " Pieces", &self);
    holder->SetActive(false);
    holder->SetLayer(self.Layer());
    generatedPieces = holder;
  }

  const std::shared_ptr<Material> material = FindMaterial(self);
  const RigidBody* ownBody = self.GetComponent<RigidBody>();
  const float totalMass = ownBody ? ownBody->mass : 1.0f;
  float totalVolume = 0.0f;
  for (const FracturePiece& piece : pieces) totalVolume += piece.volume;

  for (size_t i = 0; i < pieces.size(); ++i) {
    FracturePiece& piece = pieces[i];
    const std::string name = self.Name() + " Piece " + std::to_string(i);
    GameObject* object = fractureTemplate ? GetScene().Instantiate(*fractureTemplate, holder)
                                          : GetScene().CreateObject(name, holder);
    object->SetName(name);
    object->SetLayer(self.Layer());
    object->SetLocalPosition(piece.centroid);
    object->SetLocalRotation(glm::quat(1, 0, 0, 0));
    object->SetLocalScale(glm::vec3(1.0f));

    std::shared_ptr<Mesh> mesh = PieceMesh(std::move(piece.mesh), name);
    GetOrAdd<MeshFilter>(*object)->mesh = mesh;
    MeshRenderer* renderer = GetOrAdd<MeshRenderer>(*object);
    if (!renderer->sharedMaterial) renderer->sharedMaterial = material;
    GetOrAdd<MeshCollider>(*object)->SetPoints(DistinctPoints(mesh->Vertices()));
    RigidBody* body = GetOrAdd<RigidBody>(*object);
    body->mass = density > 0.0f       ? density * piece.volume
                 : totalVolume > 0.0f ? totalMass * piece.volume / totalVolume
                                      : totalMass / static_cast<float>(pieces.size());

    if (generations > 1) {
      auto* next = object->AddComponent<PreFracturedGeometry>();
      next->fractureRadius = fractureRadius;
      next->numberOfPieces = numberOfPieces;
      next->generations = generations - 1;
      next->iterations = iterations;
      next->fractureTemplate = fractureTemplate;
      next->piecesParent = piecesParent;
      next->density = density;
    }
  }
  return true;
}

GameObject* PreFracturedGeometry::Break(const glm::vec3& localPoint) {
  if (generations <= 0 || breaking_) return nullptr;
  ForgetHolderInUse();
  const GameObject* cut = generatedPieces.Get();
  if ((!cut || cut->ChildCount() == 0) && !Cut(&localPoint)) return nullptr;
  breaking_ = true;

  GameObject& self = GetGameObject();
  GameObject* root = generatedPieces.Get();
  const RigidBody* ownBody = self.GetComponent<RigidBody>();
  const glm::vec3 velocity = ownBody ? ownBody->Velocity() : glm::vec3(0.0f);
  const glm::vec3 spin = ownBody ? ownBody->AngularVelocity() : glm::vec3(0.0f);
  const glm::vec3 centre = self.Position();

  // The holder takes the object's place (its scale too, for a parent without rotation or shear).
  GameObject* parent = piecesParent.Get();
  if (root->Parent() != parent) root->SetParent(parent, false);
  root->SetPositionAndRotation(self.Position(), self.Rotation());
  root->SetLocalScale(self.LossyScale() / (parent ? parent->LossyScale() : glm::vec3(1.0f)));
  self.SetActive(false);
  root->SetActive(true);
  // The pieces carry on as parts of the moving object did.
  for (const auto& child : root->Children()) {
    if (RigidBody* body = child->GetComponent<RigidBody>()) {
      body->SetVelocity(velocity + glm::cross(spin, child->Position() - centre));
      body->SetAngularVelocity(spin);
    }
  }
  onFractureEvent.Invoke(&self, root);
  GetScene().Destroy(&self);
  return root;
}

void PreFracturedGeometry::VisitFields(FieldVisitor& v) {
  v("fractureRadius", fractureRadius, Range{0, 1000});
  v("numberOfPieces", numberOfPieces, Range{1, 256});
  v("generations", generations, Range{1, 8});
  v("iterations", iterations, Range{0, 10000});
  v("fractureTemplate", fractureTemplate);
  v("piecesParent", piecesParent);
  v("generatedPieces", generatedPieces);
  v("density", density, Range::Positive(1e6));
  v("onFractureEvent", onFractureEvent);
}

}  // namespace ink
