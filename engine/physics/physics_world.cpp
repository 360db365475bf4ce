// The glue between scene objects and the Bullet world.
//
// Sections: registration; placing colliders; the physics step (sync in, step, write back).
// Contact hooks are in contact_dispatch.cpp, queries and settings in physics_queries.cpp.
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/detail/world.hpp"
#include "engine/physics/joints.hpp"
#include "engine/physics/rigid_body.hpp"

namespace ink {

using physics_detail::Pose;

namespace {

Pose PoseOf(const GameObject& object) {
  return {object.Position(), object.Rotation()};
}

// The transform version once the world matrix is up to date: a version read while the matrix is
// stale would not change again on the next move.
std::uint64_t CleanVersion(const GameObject& object) {
  (void)object.LocalToWorldMatrix();
  return object.TransformVersion();
}

// Nearest simulated body on the object or above it.
RigidBody* OwningBody(const Collider& collider) {
  return collider.AttachedRigidbody();
}

bool HasSimulatedBody(const GameObject& object) {
  for (const auto& component : object.Components()) {
    auto* body = dynamic_cast<RigidBody*>(component.get());
    if (body != nullptr && body->IsActiveAndEnabled()) return true;
  }
  return false;
}

// The colliders on `top` and below it, down to (not into) objects with a body of their own: the
// ones whose body may change when a body joins at `top`. Inactive objects hold no live colliders.
template <class Visit>
void ForEachColliderDown(GameObject& object, bool top, Visit& visit) {
  if (!object.ActiveInHierarchy() || (!top && HasSimulatedBody(object))) return;
  for (const auto& component : object.Components())
    if (auto* collider = dynamic_cast<Collider*>(component.get())) visit(collider);
  for (const auto& child : object.Children()) ForEachColliderDown(*child, false, visit);
}

// Where a collider's shape centre sits in its body's pivot frame (or in the world when static).
Pose PlacementOf(const Collider& collider, const RigidBody* owner, const glm::vec3& centre) {
  const GameObject& object = collider.GetGameObject();
  Pose pose = PoseOf(object);
  if (owner != nullptr && &owner->GetGameObject() == &object) {
    // On the body's own object: exactly at the pivot. Worked out from the world placement, the
    // rounding would differ after every move and rebuild the body each step.
    pose = {glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
  } else if (owner != nullptr) {
    const GameObject& pivot = owner->GetGameObject();
    const glm::quat inverse = glm::inverse(pivot.Rotation());
    pose = {inverse * (pose.position - pivot.Position()), inverse * pose.rotation};
  }
  pose.position += pose.rotation * centre;
  return pose;
}

glm::bvec3 Bits(int constraints, int x, int y, int z) {
  return {(constraints & x) != 0, (constraints & y) != 0, (constraints & z) != 0};
}

// Our drag is "fraction of velocity lost per second"; Bullet's damping is the same idea.
float Damping(float drag) {
  return std::clamp(drag, 0.0f, 1.0f);
}

bool SameScale(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1e-5f)));
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : System({{Phase::PhysicsStep, system_rank::kPhysicsWorld}}),
      engine_(engine),
      world_(std::make_unique<physics_detail::World>()) {
  // Deferred moves of parked bodies (an animated character's limbs) are caught up from here.
  world_->SetPoseSource([](void* owner) {
    auto* rb = static_cast<RigidBody*>(owner);
    const GameObject& object = rb->GetGameObject();
    const Pose pose = PoseOf(object);
    rb->seenVersion_ = CleanVersion(object);
    return pose;
  });
}

PhysicsWorld::~PhysicsWorld() {
  // Scenes go before engine systems, so this is only what outlived its scene.
  for (Joint* joint : std::vector<Joint*>(joints_)) joint->Release();
  for (Collider* collider : colliders_) {
    collider->world_ = nullptr;
    collider->part_ = nullptr;
    collider->body_ = nullptr;
    collider->queued_ = false;
  }
  for (RigidBody* body : bodies_) {
    body->world_ = nullptr;
    body->body_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  return engine.GetSystem<PhysicsWorld>();
}

// --- registration -----------------------------------------------------------------------------

void PhysicsWorld::AddBody(RigidBody* rb) {
  if (rb->world_ != nullptr) return;
  GameObject& object = rb->GetGameObject();
  physics_detail::BodyDesc desc;
  desc.mass = rb->mass;
  desc.useGravity = rb->useGravity;
  desc.kinematic = rb->isKinematic;
  desc.maxAngularVelocity = rb->maxAngularVelocity;
  desc.freezePosition = Bits(rb->constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
  desc.freezeRotation = Bits(rb->constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
  desc.continuous = rb->collisionDetection == CollisionDetectionMode::Continuous;
  desc.layer = object.Layer();
  rb->world_ = this;
  rb->body_ = world_->CreateBody(desc, PoseOf(object), rb);
  world_->SetDamping(rb->body_, Damping(rb->drag), Damping(rb->angularDrag));
  rb->appliedMass_ = rb->mass;
  rb->appliedGravity_ = rb->useGravity;
  rb->appliedKinematic_ = rb->isKinematic;
  rb->appliedMaxAngular_ = rb->maxAngularVelocity;
  rb->appliedDrag_ = rb->drag;
  rb->appliedAngularDrag_ = rb->angularDrag;
  rb->appliedConstraints_ = rb->constraints;
  rb->appliedDetection_ = rb->collisionDetection;
  rb->appliedLayer_ = object.Layer();
  rb->seenVersion_ = rb->writtenVersion_ = CleanVersion(object);
  bodies_.push_back(rb);
  AdoptColliders(rb);
  world_->Flush();
  world_->SetVelocity(rb->body_, rb->pendingVelocity_);
  world_->SetAngularVelocity(rb->body_, rb->pendingAngularVelocity_);
}

void PhysicsWorld::RemoveBody(RigidBody* rb) {
  if (rb->world_ != this) return;
  if (physics_detail::Body* body = rb->body_) {
    rb->pendingVelocity_ = world_->Velocity(body);
    rb->pendingAngularVelocity_ = world_->AngularVelocity(body);
    // Its colliders are placed again (static, or on a body above) by the next Resolve.
    for (const std::vector<physics_detail::Part*>* list : {&body->solids, &body->followers}) {
      for (physics_detail::Part* part : std::vector<physics_detail::Part*>(*list)) {
        auto* collider = static_cast<Collider*>(part->owner);
        world_->Detach(part);
        collider->body_ = nullptr;
        Queue(collider);
      }
    }
  }
  world_->DestroyBody(rb->body_);
  rb->body_ = nullptr;
  rb->world_ = nullptr;
  std::erase(bodies_, rb);
}

void PhysicsWorld::AddCollider(Collider* collider) {
  if (collider->world_ != nullptr) return;
  collider->world_ = this;
  collider->part_ = nullptr;
  collider->body_ = nullptr;
  colliders_.push_back(collider);
  Queue(collider);
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
  if (collider->world_ != this) return;
  // Destroying the part also forgets its contact pairs and pending events.
  world_->DestroyPart(collider->part_);
  collider->part_ = nullptr;
  collider->body_ = nullptr;
  collider->world_ = nullptr;
  std::erase(colliders_, collider);
  if (collider->queued_) {
    std::erase(pending_, collider);
    collider->queued_ = false;
  }
}

void PhysicsWorld::AddJoint(Joint* joint) {
  if (joint->world_ != nullptr) return;
  joint->world_ = this;
  joints_.push_back(joint);
}

void PhysicsWorld::RemoveJoint(Joint* joint) {
  std::erase(joints_, joint);
}

// --- placing colliders ------------------------------------------------------------------------

void PhysicsWorld::Queue(Collider* collider) {
  if (collider->queued_) return;
  collider->queued_ = true;
  pending_.push_back(collider);
}

void PhysicsWorld::QueueBelow(GameObject& object) {
  auto queue = [&](Collider* collider) {
    if (collider->world_ == this) Queue(collider);
  };
  ForEachColliderDown(object, true, queue);
}

// A new body takes the colliders on its object and below, up to the next body down; the cost
// follows the body's own part of the tree, not the world's.
void PhysicsWorld::AdoptColliders(RigidBody* body) {
  auto adopt = [&](Collider* collider) {
    if (collider->world_ == this && NeedsPlacing(*collider)) PlaceCollider(collider);
  };
  ForEachColliderDown(body->GetGameObject(), true, adopt);
}

// Not built yet, let go by a removed body, on another body now, or re-parented.
bool PhysicsWorld::NeedsPlacing(const Collider& collider) const {
  return collider.part_ == nullptr || !world_->IsPlaced(collider.part_) ||
         OwningBody(collider) != collider.body_ ||
         collider.GetGameObject().Parent() != collider.parentSeen_;
}

// Places new colliders, those a removed body let go and re-parented ones (with everything below
// them, whose body may have changed too).
void PhysicsWorld::Resolve() {
  for (Collider* collider : colliders_) {
    GameObject& object = collider->GetGameObject();
    if (collider->part_ != nullptr && object.Parent() != collider->parentSeen_) QueueBelow(object);
  }
  // Placing queues nothing, so the list stays as it is while we go through it.
  for (Collider* collider : pending_) {
    collider->queued_ = false;
    if (NeedsPlacing(*collider)) PlaceCollider(collider);
  }
  pending_.clear();
}

// Builds (when its numbers or scale changed) and places a collider's part: as a solid of its
// body, as a trigger riding on its body, or on its own as a static collider or trigger.
void PhysicsWorld::PlaceCollider(Collider* collider) {
  GameObject& object = collider->GetGameObject();
  RigidBody* owner = OwningBody(*collider);
  const glm::vec3 scale = object.LossyScale();
  const bool rebuild = collider->part_ == nullptr || collider->Params() != collider->builtParams_ ||
                       collider->isTrigger != collider->builtTrigger_ ||
                       !SameScale(scale, collider->builtScale_);
  if (rebuild) {
    physics_detail::ShapeDesc desc;
    glm::vec3 centre{0.0f};
    collider->Describe(scale, desc, centre);
    world_->DestroyPart(collider->part_);
    bool flat = false;
    collider->part_ = world_->CreatePart(desc, collider, collider->InstanceId(), object.Layer(),
                                         collider->isTrigger, &flat);
    if (flat) collider->OnFlatShape();
    collider->builtParams_ = collider->Params();
    collider->builtTrigger_ = collider->isTrigger;
    collider->builtScale_ = scale;
    collider->builtCentre_ = centre;
  }
  const Pose pose = PlacementOf(*collider, owner, collider->builtCentre_);
  physics_detail::Part* part = collider->part_;
  if (owner == nullptr)
    world_->PlaceStandalone(part, nullptr, pose);
  else if (collider->isTrigger)
    world_->PlaceStandalone(part, owner->body_, pose);
  else
    world_->AttachSolid(part, owner->body_, pose);
  collider->body_ = owner;
  collider->parentSeen_ = object.Parent();
  collider->seenVersion_ = CleanVersion(object);
}

// Per step: shape numbers, layer and placement relative to the body may have been changed.
void PhysicsWorld::SyncCollider(Collider* collider) {
  GameObject& object = collider->GetGameObject();
  if (collider->Params() != collider->builtParams_ ||
      collider->isTrigger != collider->builtTrigger_) {
    PlaceCollider(collider);
    return;
  }
  world_->SetPartLayer(collider->part_, object.Layer());
  const std::uint64_t version = object.TransformVersion();
  if (version == collider->seenVersion_) return;
  RigidBody* owner = collider->body_;
  // On the body's own object a move is the body's business; only a new scale matters here.
  if (owner != nullptr && &owner->GetGameObject() == &object && version == owner->writtenVersion_) {
    collider->seenVersion_ = version;
    return;
  }
  const glm::vec3 scale = object.LossyScale();
  if (!SameScale(scale, collider->builtScale_)) {
    PlaceCollider(collider);
    return;
  }
  const Pose pose = PlacementOf(*collider, owner, collider->builtCentre_);
  world_->SetRelative(collider->part_, pose);
  collider->seenVersion_ = CleanVersion(object);
}

// --- the physics step -------------------------------------------------------------------------

void PhysicsWorld::SyncBody(RigidBody* rb) {
  physics_detail::Body* body = rb->body_;
  if (rb->isKinematic != rb->appliedKinematic_) rb->SetKinematic(rb->isKinematic);
  if (rb->mass != rb->appliedMass_) rb->SetMass(rb->mass);
  if (rb->useGravity != rb->appliedGravity_) {
    world_->SetUseGravity(body, rb->useGravity);
    rb->appliedGravity_ = rb->useGravity;
  }
  if (rb->maxAngularVelocity != rb->appliedMaxAngular_) {
    world_->SetMaxAngularVelocity(body, rb->maxAngularVelocity);
    rb->appliedMaxAngular_ = rb->maxAngularVelocity;
  }
  if (rb->drag != rb->appliedDrag_ || rb->angularDrag != rb->appliedAngularDrag_) {
    world_->SetDamping(body, Damping(rb->drag), Damping(rb->angularDrag));
    rb->appliedDrag_ = rb->drag;
    rb->appliedAngularDrag_ = rb->angularDrag;
  }
  if (rb->constraints != rb->appliedConstraints_) {
    world_->SetConstraints(
        body, Bits(rb->constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ),
        Bits(rb->constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    rb->appliedConstraints_ = rb->constraints;
  }
  if (rb->collisionDetection != rb->appliedDetection_) {
    world_->SetContinuous(body, rb->collisionDetection == CollisionDetectionMode::Continuous);
    rb->appliedDetection_ = rb->collisionDetection;
  }
  GameObject& object = rb->GetGameObject();
  if (object.Layer() != rb->appliedLayer_) {
    world_->SetLayer(body, object.Layer());
    rb->appliedLayer_ = object.Layer();
  }
  // Moved by the game (or by a moving parent): a kinematic body follows, a dynamic one jumps.
  if (object.TransformVersion() != rb->seenVersion_) {
    // Parked, nothing can touch it: its placement is only worked out when something needs it.
    if (rb->isKinematic && world_->DeferMove(body)) return;
    if (rb->isKinematic)
      world_->MoveKinematic(body, PoseOf(object));
    else
      world_->Teleport(body, PoseOf(object));
    rb->seenVersion_ = CleanVersion(object);
  }
}

// Parents before children: a body nested under another (a ragdoll's bones) is placed after its
// parent has moved, or the parent's move would carry it off again.
void PhysicsWorld::WriteBack() {
  moves_.clear();
  bool nested = false;
  for (RigidBody* rb : bodies_) {
    if (!world_->IsMoving(rb->body_)) continue;
    int depth = 0;
    for (const GameObject* o = rb->GetGameObject().Parent(); o != nullptr; o = o->Parent()) ++depth;
    nested = nested || depth > 0;
    moves_.push_back({depth, rb});
  }
  if (nested) {
    std::stable_sort(moves_.begin(), moves_.end(),
                     [](const Move& x, const Move& y) { return x.depth < y.depth; });
  }
  for (const Move& move : moves_) {
    RigidBody* rb = move.body;
    const Pose pose = world_->PivotPose(rb->body_);
    GameObject& object = rb->GetGameObject();
    object.SetPositionAndRotation(pose.position, pose.rotation);
    rb->seenVersion_ = rb->writtenVersion_ = CleanVersion(object);
  }
}

void PhysicsWorld::FixedStep(float dt) {
  ApplySettings();
  Resolve();
  for (Collider* collider : colliders_) SyncCollider(collider);
  world_->Flush();  // shapes first: mass and sweep settings read them
  for (RigidBody* rb : bodies_) SyncBody(rb);
  for (Joint* joint : std::vector<Joint*>(joints_)) joint->Refresh();
  world_->Step(dt);
  WriteBack();
  Dispatch();
}

}  // namespace ink
