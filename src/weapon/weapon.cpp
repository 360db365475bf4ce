#include "src/weapon/weapon.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/geometry/convex_hull.hpp"
#include "engine/geometry/mesh_hull_cache.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/player_control.hpp"
#include "src/pools/particle_object_pool.hpp"

namespace ink::game {
namespace {

constexpr float kMaxAngularVelocity = 18.0f;  // radians per second
constexpr float kSpinPerFrame = 20.0f;        // degrees about local y, every frame
constexpr float kBlastRadius = 6.0f;
constexpr float kBlastReach = 3.0f;  // the blast is centred this far beyond the impact
constexpr size_t kMaxBlastHits = 34;
// The collider needs only a blade's outline: its extreme points in a few dozen directions.
constexpr HullOptions kBladeHull{.exactLimit = 256, .supportDirections = 62};
// The same for the four blades together: a few dozen vertices keep every contact cheap.
constexpr HullOptions kWeaponHull{.exactLimit = 64, .supportDirections = 62};

}  // namespace

void Weapon::Awake() {
  GameObject& self = GetGameObject();
  if (!self.GetComponent<MeshFilter>()) self.AddComponent<MeshFilter>();
  if (!self.GetComponent<MeshRenderer>()) self.AddComponent<MeshRenderer>();
}

void Weapon::OnEnable() {
  if (auto* body = GetComponent<RigidBody>()) body->maxAngularVelocity = kMaxAngularVelocity;
}

void Weapon::Update() {
  // Per frame on purpose: the spin is faster at higher frame rates.
  GetGameObject().Rotate({0.0f, kSpinPerFrame, 0.0f}, Space::Self);
}

void Weapon::FixedUpdate() {
  if (fired) return;
  // A held weapon is kinematic, so this moves nothing while it is in the hand.
  if (auto* body = GetComponent<RigidBody>()) body->AddForce({0.0f, -weaponDownForce, 0.0f});
}

void Weapon::OnCollisionEnter(const Collision& collision) {
  if (!fired) return;
  Blast(collision);
}

void Weapon::Blast(const Collision& collision) {
  onBlast.Invoke();
  // The identifier of the throw at this very moment: a weapon still bouncing after the next
  // throw hits with the newer one.
  PlayerControl* player = GameManager::PlayerControl();
  const int hitId = player ? player->hitId() : 0;
  const glm::vec3 self = GetGameObject().Position();
  glm::vec3 dir = player ? self - player->GetGameObject().Position() : glm::vec3(0.0f);
  if (glm::dot(dir, dir) > 0.0f) dir = glm::normalize(dir);
  const glm::vec3 contact = collision.contacts.empty() ? self : collision.contacts.front().point;

  const std::vector<Collider*> found =
      PhysicsWorld::Of(GetEngine())
          .OverlapSphere(contact + kBlastReach * dir, kBlastRadius, enemyLayer);
  // Hits may destroy things; hold the colliders weakly while going through them.
  std::vector<Ref<Collider>> hits(found.begin(), found.end());
  hits.resize(std::min(hits.size(), kMaxBlastHits));
  for (const Ref<Collider>& c : hits) {
    Collider* collider = c.Get();
    if (!collider) continue;
    if (auto* enemy = collider->GetGameObject().GetComponent<FollowPlayer>())
      enemy->PopBaloon(hitId);
  }
  if (ParticleObjectPool* fx = GameManager::HitFx()) fx->Spawn(contact, false);
  lastHitId = hitId;
}

void Weapon::OnTriggerEnter(Collider& other) {
  if (other.GetGameObject().CompareTag("Destroyer")) GetScene().Destroy(&GetGameObject());
}

void Weapon::Merge() {
  GameObject& root = GetGameObject();
  // The root's own filter comes first (it holds no mesh yet), then the active blades in order.
  std::vector<MeshFilter*> filters = root.GetComponentsInChildren<MeshFilter>(false);
  std::vector<CombineInstance> parts;
  parts.reserve(filters.size());
  // The hull of the merged mesh is the hull of its parts' hulls: each shared mesh's hull points
  // are found once and carried by each part's matrix, instead of hulling every merged vertex.
  std::vector<glm::vec3> hullPoints;
  const Mesh* lastMesh = nullptr;
  std::vector<glm::vec3> meshHull;
  for (MeshFilter* filter : filters) {
    if (filter->mesh) {
      const glm::mat4 matrix = filter->GetGameObject().LocalToWorldMatrix();
      parts.push_back({filter->mesh, matrix});
      if (filter->mesh.get() != lastMesh) {
        lastMesh = filter->mesh.get();
        meshHull = ComputeConvexHull(filter->mesh->Vertices(), kBladeHull).points;
      }
      for (const glm::vec3& p : meshHull) hullPoints.push_back(glm::vec3(matrix * glm::vec4(p, 1)));
    }
    // Deactivating the root's own object switches the whole weapon off for the moment.
    filter->GetGameObject().SetActive(false);
  }
  MeshFilter* own = root.GetComponent<MeshFilter>();
  if (!own) own = root.AddComponent<MeshFilter>();
  own->mesh = CombineMeshes(parts);
  own->mesh->name = "Weapon";

  // The hull is worked out here, once; the physics world takes it as it is.
  auto* collider = root.AddComponent<MeshCollider>();
  collider->convex = true;
  ConvexHull hull = ComputeConvexHull(hullPoints, kWeaponHull);
  // The weapon breaks along this same hull: the cut need not hull the merged mesh again.
  RememberMeshHull(*own->mesh, hull);
  if (hull.IsSolid())
    collider->SetHull(std::move(hull.points), std::move(hull.planes));
  else
    collider->SetPoints(std::move(hullPoints));  // flat: the collider warns and uses a thin box
  root.SetActive(true);
}

void Weapon::Drop() {
  if (auto* body = GetComponent<RigidBody>()) body->SetKinematic(false);
}

void Weapon::AutoDestroy(float seconds) {
  GetScene().Destroy(&GetGameObject(), seconds);
}

}  // namespace ink::game
