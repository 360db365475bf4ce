// The Bullet side of the physics facility: one dynamics world with its bodies, collider parts,
// joints, contact tracking and queries. The engine components drive it; nothing here knows about
// scenes or components (owners are opaque pointers handed back in events and query results).
//
// Sections: shapes and parts; bodies; standalone objects (static colliders and triggers);
// joints; stepping and contacts; queries.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/detail/bullet_math.hpp"
#include "engine/physics/detail/trigger_overlap.hpp"

namespace ink::physics_detail {

class ClampedDynamicsWorld;
class LayerFilter;
struct Body;

// --- shapes and parts -------------------------------------------------------------------------

// What a collider looks like, already scaled, in its own frame.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Hull };
  Kind kind = Kind::Box;
  glm::vec3 halfExtents{0.5f};
  float radius = 0.5f;
  float height = 2.0f;            // capsule: total height including the caps
  int axis = 1;                   // capsule: 0 = x, 1 = y, 2 = z
  std::vector<glm::vec3> points;  // hull: its points, or its vertices when planes are given
  std::vector<glm::vec4> planes;  // hull worked out already: unit outward normal xyz, offset w
};

// Role bits of a collision object, read by the overlap filter.
enum RoleBits : int {
  kRoleStatic = 1,
  kRoleDynamic = 2,
  kRoleKinematic = 4,
  kRoleTrigger = 8,
  kRoleInert = 16,  // a body without solid shapes: takes part in no pair
};

// What the filter and the contact scan need to know about any collision object in the world.
struct ObjectInfo {
  int roles = kRoleStatic;
  Body* body = nullptr;         // the body it is or follows
  struct Part* part = nullptr;  // the part when the object holds exactly one
};

// The part a manifold point or query hit belongs to, from the object's info and child index.
Part* ResolvePart(const ObjectInfo* info, int childIndex);

// One collider in the world: its shape plus where it sits (in a body's compound, or on its own
// collision object as a static collider or trigger).
struct Part {
  std::uint64_t serial =
      0;  // the owner's creation order: the stable key of query results and events
  void* owner = nullptr;
  int layer = 0;
  bool trigger = false;
  std::unique_ptr<btCollisionShape> shape;
  btTransform shapeOffset = btTransform::getIdentity();  // the shape's own centre in its frame
  float volume = 0.0f;

  // Placement
  Body* body = nullptr;  // solid part of this body, or trigger following it
  btTransform relative = btTransform::getIdentity();  // to the body's pivot (or world if static)
  int childIndex = -1;                                // in the body's compound
  std::unique_ptr<btCollisionObject> object;          // own object (static or trigger)
  ObjectInfo info;
  std::optional<btTransform> scannedAt;  // a riding trigger: where the last contact scan saw it
};

// --- bodies -----------------------------------------------------------------------------------

struct BodyDesc {
  float mass = 1.0f;
  bool useGravity = true;
  bool kinematic = false;
  float maxAngularVelocity = 7.0f;
  glm::bvec3 freezePosition{false};
  glm::bvec3 freezeRotation{false};
  bool continuous = false;
  int layer = 0;
};

struct Joint;

struct Body {
  std::uint64_t serial = 0;  // creation order, kept by rebuilds
  void* owner = nullptr;
  BodyDesc desc;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCollisionShape> ownShape;  // the compound when not a single part
  std::vector<Part*> solids;                   // compound child order
  std::vector<Part*> followers;                // triggers riding on this body
  std::vector<Joint*> joints;
  btVector3 centreOfMass{0, 0, 0};  // in the pivot frame
  btVector3 velocityBeforeStep{0, 0, 0};
  btVector3 angularAcceleration{0, 0, 0};  // accumulated for the next step
  bool shapeDirty = false;                 // listed in the world's dirty bodies
  bool inWorld = false;
  // In our world but out of Bullet's: kinematic, without solids and joined to nothing simulated,
  // so nothing can touch it and Bullet need not move it, bound it or pair it each step.
  bool parked = false;
  // A parked body's moves are not followed until something needs its placement (see DeferMove).
  bool poseStale = false;
  ObjectInfo info;
};

// --- joints -----------------------------------------------------------------------------------

struct HingeDesc {
  glm::vec3 anchor{0.0f};  // in the body's pivot frame
  glm::vec3 axis{1.0f, 0.0f, 0.0f};
  bool useLimits = false;
  float minDegrees = -180.0f;
  float maxDegrees = 180.0f;
};

struct ConeTwistDesc {
  glm::vec3 anchor{0.0f};
  glm::vec3 twistAxis{1.0f, 0.0f, 0.0f};
  glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
  float lowTwistDegrees = -20.0f;
  float highTwistDegrees = 70.0f;
  float swing1Degrees = 40.0f;
  float swing2Degrees = 40.0f;
};

struct Joint {
  std::unique_ptr<btTypedConstraint> constraint;
  Body* a = nullptr;
  Body* b = nullptr;  // null: fixed to the world
  // In Bullet's world: only while one of its bodies is simulated (between two kinematic bodies
  // it could not move anything).
  bool active = false;
};

// --- events and queries -----------------------------------------------------------------------

struct ContactPointData {
  glm::vec3 point{0.0f};   // on b's surface
  glm::vec3 normal{0.0f};  // from b towards a
  float separation = 0.0f;
};

struct ContactEvent {
  Part* a = nullptr;
  Part* b = nullptr;
  bool trigger = false;
  std::vector<ContactPointData> points;
  glm::vec3 relativeVelocity{0.0f};  // velocity of b minus velocity of a, before the step
};

struct RayHitData {
  Part* part = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

enum class ForceKind { Force, Impulse, VelocityChange, Acceleration };

// --- the world --------------------------------------------------------------------------------

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void SetGravity(const glm::vec3& g);
  glm::vec3 Gravity() const;
  // Row i holds the layers that layer i collides with (kept symmetric by the setters).
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }

  // Parts. `serial` orders query results and events (the owner's creation order, so a rebuilt part
  // keeps its place). A flat hull (no volume) becomes a thin box; `flat` tells the caller to warn.
  Part* CreatePart(const ShapeDesc& desc, void* owner, std::uint64_t serial, int layer,
                   bool trigger, bool* flat);
  void DestroyPart(Part* part);
  // Solid part of a body, placed relative to the body's pivot.
  void AttachSolid(Part* part, Body* body, const Pose& relative);
  // New placement relative to its body's pivot (or to the world for a static part).
  void SetRelative(Part* part, const Pose& relative);
  // A part on its own object: static (body == nullptr, pose = world) or a trigger following body
  // (pose = relative to the body's pivot).
  void PlaceStandalone(Part* part, Body* follow, const Pose& pose);
  void Detach(Part* part);
  // In the world in some way: static, solid of a body or riding on one.
  bool IsPlaced(const Part* part) const { return part->object != nullptr || part->body != nullptr; }

  // Bodies. The pivot is the owner object's placement; Bullet's frame sits at the centre of mass.
  // A new body joins the simulation at the next Flush, with whatever solids it has by then.
  Body* CreateBody(const BodyDesc& desc, const Pose& pivot, void* owner);
  void DestroyBody(Body* body);
  void SetKinematic(Body* body, bool kinematic);
  void SetMass(Body* body, float mass);
  void SetUseGravity(Body* body, bool useGravity);
  void SetMaxAngularVelocity(Body* body, float maxAngularVelocity);
  void SetConstraints(Body* body, glm::bvec3 freezePosition, glm::bvec3 freezeRotation);
  void SetContinuous(Body* body, bool continuous);
  // Velocity lost per second, as a fraction in 0..1 (Bullet's damping).
  void SetDamping(Body* body, float linear, float angular);
  void SetLayer(Body* body, int layer);
  void SetPartLayer(Part* part, int layer);

  Pose PivotPose(Body* body) const;
  void Teleport(Body* body, const Pose& pivot);       // dynamic: jump there
  void MoveKinematic(Body* body, const Pose& pivot);  // kinematic: target of the next step
  // A parked kinematic body with nothing riding on it may skip following its owner's moves: the
  // pose source is asked for its placement once something needs it. True when the move was
  // deferred; otherwise the caller moves it.
  bool DeferMove(Body* body);
  // Where a body's owner is now (for deferred moves); set once by the owner of the world.
  void SetPoseSource(std::function<Pose(void* owner)> source) { poseSource_ = std::move(source); }
  glm::vec3 Velocity(const Body* body) const;
  glm::vec3 AngularVelocity(const Body* body) const;
  void SetVelocity(Body* body, const glm::vec3& v);
  void SetAngularVelocity(Body* body, const glm::vec3& w);
  void AddForce(Body* body, const glm::vec3& f, ForceKind kind);
  void AddForceAtPosition(Body* body, const glm::vec3& f, const glm::vec3& worldPoint,
                          ForceKind kind);
  void AddTorque(Body* body, const glm::vec3& t, ForceKind kind);
  void AddExplosion(Body* body, float strength, const glm::vec3& centre, float radius,
                    float upwardsModifier, ForceKind kind);
  void Sleep(Body* body);
  void WakeUp(Body* body);
  bool IsSleeping(const Body* body) const;
  bool IsKinematic(const Body* body) const { return body->desc.kinematic; }
  // Simulated and awake: its placement may have changed in the last step.
  bool IsMoving(const Body* body) const;
  glm::vec3 WorldCentreOfMass(const Body* body) const;

  // Joints (owned by the caller; DestroyBody drops the constraint and leaves the record empty).
  std::unique_ptr<Joint> CreateHinge(Body* a, Body* b, const HingeDesc& desc);
  std::unique_ptr<Joint> CreateConeTwist(Body* a, Body* b, const ConeTwistDesc& desc);
  void DestroyJoint(Joint* joint);

  // One fixed simulation step; afterwards Events() holds the contacts that began in it.
  void Step(float dt);
  const std::vector<ContactEvent>& Events() const { return events_; }

  // Nearest hit along the segment, on layers in mask.
  std::optional<RayHitData> Raycast(const glm::vec3& from, const glm::vec3& to,
                                    std::uint32_t mask) const;
  // Parts touching the sphere, on layers in mask, sorted by creation serial.
  std::vector<Part*> OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t mask) const;

  // Rebuilds compounds and mass of bodies whose parts changed, in creation order (done by Step and
  // queries too).
  void Flush();

  btDiscreteDynamicsWorld& Bullet();

 private:
  void MarkDirty(Body* body);
  void RebuildBody(Body* body);
  // Keeps the body's joints on the same points when its centre of mass moves by `shift` (a
  // collider switched on or off): Bullet holds joint frames relative to that centre.
  void ShiftJointFrames(Body* body, const btVector3& shift);
  void AddToWorld(Body* body);
  void RemoveFromWorld(Body* body);
  // Joints in or out of Bullet's world, then bodies parked or back, after kinds or shapes changed.
  void UpdateParking();
  void SetJointActive(Joint* joint, bool active);
  // Brings a body whose moves were deferred to where its owner is.
  void Settle(Body* body) const;
  void ApplyBodyFlags(Body* body);
  void RemovePartObject(Part* part);
  void WakeForOneStep(Part* part);
  void PutWokenStaticsToSleep();
  void WakeTouching(const btCollisionObject* object);
  // Places the triggers riding on bodies; before a step, also lets those that stayed put sleep.
  void SyncFollowers(bool beforeStep);
  void CollectContacts();
  void PurgePairs(const Part* part);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<TriggerOverlapRouting> triggerRouting_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<LayerFilter> filter_;
  std::unique_ptr<ClampedDynamicsWorld> world_;
  std::unique_ptr<btSphereShape> inertShape_;  // shared by all bodies without solid parts

  std::vector<std::unique_ptr<Part>> parts_;
  std::vector<std::unique_ptr<Body>> bodies_;
  std::vector<Body*> dirty_;          // bodies whose compound or mass waits for the next Flush
  std::vector<Part*> wakingStatics_;  // static colliders awake for the next step only
  std::vector<Body*> ridden_;         // bodies with triggers riding on them, the few of many
  bool parkingDirty_ = false;         // a body's kind, solids or joints changed since UpdateParking
  std::function<Pose(void* owner)> poseSource_;
  std::uint64_t nextBodySerial_ = 1;
  bool queriesHitTriggers_ = true;

  struct PairKey {
    std::uint64_t lo, hi;
    auto operator<=>(const PairKey&) const = default;
  };
  std::vector<PairKey> touching_;  // sorted, from the last step
  std::vector<ContactEvent> events_;
};

}  // namespace ink::physics_detail
