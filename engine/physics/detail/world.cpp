// World set-up, parts and their placement, bodies and their shapes.
#include "engine/physics/detail/world.hpp"

#include <algorithm>
#include <cassert>

#include "engine/physics/detail/collision_configuration.hpp"
#include "engine/physics/detail/dynamics_world.hpp"
#include "engine/physics/detail/shape_builder.hpp"
#include "engine/physics/detail/trigger_overlap.hpp"

namespace ink::physics_detail {
namespace {
// Shape of a body without solid colliders: gives it an inertia; the filter keeps it out of pairs.
constexpr float kInertRadius = 0.05f;
// Seconds a body must stay below Bullet's sleeping speeds before it sleeps. Bullet waits two; the
// usual engines nearer half a second, so a limp body or a piece lying still stops costing a
// simulation step long before it is cleared away.
constexpr btScalar kSleepAfterSeconds = 0.4f;
}  // namespace

World::World()
    : config_(std::make_unique<CollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      triggerRouting_(std::make_unique<TriggerOverlapRouting>(*dispatcher_)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<LayerFilter>()),
      world_(std::make_unique<ClampedDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                    solver_.get(), config_.get())),
      inertShape_(std::make_unique<btSphereShape>(kInertRadius)) {
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Only moving objects need new bounds each step; static ones are bounded again where we move
  // them (SetRelative).
  world_->setForceUpdateAllAabbs(false);
  gDeactivationTime = kSleepAfterSeconds;  // Bullet's own global: the same for every world
}

World::~World() {
  // Joints first, then bodies and parts: Bullet objects leave the world before they die.
  for (auto& body : bodies_) {
    for (Joint* joint : std::vector<Joint*>(body->joints)) DestroyJoint(joint);
  }
  for (auto& part : parts_) RemovePartObject(part.get());
  for (auto& body : bodies_) RemoveFromWorld(body.get());
}

btDiscreteDynamicsWorld& World::Bullet() {
  return *world_;
}

void World::SetGravity(const glm::vec3& g) {
  world_->setGravity(ToBt(g));
}
glm::vec3 World::Gravity() const {
  return ToGlm(world_->getGravity());
}

void World::SetLayerCollision(int a, int b, bool collide) {
  const auto bitA = 1u << (a & 31), bitB = 1u << (b & 31);
  auto& rows = filter_->rows;
  rows[a & 31] = collide ? rows[a & 31] | bitB : rows[a & 31] & ~bitB;
  rows[b & 31] = collide ? rows[b & 31] | bitA : rows[b & 31] & ~bitA;
  // Pairs already in the cache were admitted under the old matrix: let the filter see them again.
  auto* cache = broadphase_->getOverlappingPairCache();
  for (int i = 0; i < world_->getNumCollisionObjects(); ++i) {
    btCollisionObject* object = world_->getCollisionObjectArray()[i];
    if (object->getBroadphaseHandle() != nullptr)
      cache->cleanProxyFromPairs(object->getBroadphaseHandle(), dispatcher_.get());
  }
}

bool World::LayersCollide(int a, int b) const {
  return (filter_->rows[a & 31] & (1u << (b & 31))) != 0;
}

// --- parts ------------------------------------------------------------------------------------

Part* World::CreatePart(const ShapeDesc& desc, void* owner, std::uint64_t serial, int layer,
                        bool trigger, bool* flat) {
  BuiltShape built = BuildShape(desc);
  if (flat != nullptr) *flat = built.flat;
  auto part = std::make_unique<Part>();
  part->serial = serial;
  part->owner = owner;
  part->layer = layer & 31;
  part->trigger = trigger;
  part->shape = std::move(built.shape);
  part->shapeOffset = built.offset;
  part->volume = built.volume;
  part->info.part = part.get();
  parts_.push_back(std::move(part));
  return parts_.back().get();
}

void World::DestroyPart(Part* part) {
  if (part == nullptr) return;
  Body* body = part->body;
  const bool solid = body != nullptr && std::find(body->solids.begin(), body->solids.end(), part) !=
                                            body->solids.end();
  Detach(part);
  // The body's shape still points at this part's shape: rebuild it before the shape goes.
  if (solid) RebuildBody(body);
  PurgePairs(part);
  auto it = std::find_if(parts_.begin(), parts_.end(), [&](auto& p) { return p.get() == part; });
  assert(it != parts_.end() && "part belongs to this world");
  parts_.erase(it);
}

// Bullet does not wake what rested on an object that goes away.
void World::WakeTouching(const btCollisionObject* object) {
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* other = manifold->getBody0() == object   ? manifold->getBody1()
                                     : manifold->getBody1() == object ? manifold->getBody0()
                                                                      : nullptr;
    if (other == nullptr) continue;
    // A continuous body's predictive contacts outlive it until the next step: its side of such
    // a manifold may already be gone.
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    auto* live = const_cast<btCollisionObject*>(other);
    if (objects.findLinearSearch(live) == objects.size()) continue;
    live->activate();
  }
}

void World::RemovePartObject(Part* part) {
  if (!part->object) return;
  WakeTouching(part->object.get());
  world_->removeCollisionObject(part->object.get());
  part->object.reset();
  std::erase(wakingStatics_, part);
}

void World::Detach(Part* part) {
  RemovePartObject(part);
  if (Body* body = part->body) {
    auto drop = [&](std::vector<Part*>& list) {
      list.erase(std::remove(list.begin(), list.end(), part), list.end());
    };
    if (std::find(body->solids.begin(), body->solids.end(), part) != body->solids.end()) {
      drop(body->solids);
      MarkDirty(body);
    }
    const bool rode = !body->followers.empty();
    drop(body->followers);
    if (rode && body->followers.empty()) std::erase(ridden_, body);
  }
  part->body = nullptr;
  part->childIndex = -1;
  part->info.body = nullptr;
}

void World::AttachSolid(Part* part, Body* body, const Pose& relative) {
  Detach(part);
  part->body = body;
  part->relative = ToBt(relative);
  part->info.body = body;
  body->solids.push_back(part);
  MarkDirty(body);
}

void World::SetRelative(Part* part, const Pose& relative) {
  const btTransform next = ToBt(relative);
  if (next == part->relative) return;
  part->relative = next;
  if (part->object && part->body == nullptr) {
    part->object->setWorldTransform(part->relative * part->shapeOffset);
    WakeForOneStep(part);  // sleeping bodies where it now is meet it
    world_->updateSingleAabb(part->object.get());
  } else if (part->body != nullptr && !part->object) {
    MarkDirty(part->body);  // a solid part: the compound changes
  }
  // A riding trigger picks up its new relative placement at the next step.
}

void World::PlaceStandalone(Part* part, Body* follow, const Pose& pose) {
  Detach(part);
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(part->shape.get());
  int flags = part->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  part->info.roles = part->trigger ? kRoleTrigger : 0;
  part->relative = ToBt(pose);
  if (follow != nullptr) {
    // A trigger riding on a body is moved by us each step, never by the solver.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    part->info.roles |= kRoleKinematic;
    part->body = follow;
    part->info.body = follow;
    if (follow->followers.empty()) ridden_.push_back(follow);
    follow->followers.push_back(part);
    // A kinematic body is where it was last told to go (a parked one is not moved by Bullet).
    Settle(follow);
    btTransform frame = follow->rigid->getWorldTransform();
    if (follow->desc.kinematic) follow->motion->getWorldTransform(frame);
    object->setWorldTransform(frame *
                              btTransform(btMatrix3x3::getIdentity(), -follow->centreOfMass) *
                              part->relative * part->shapeOffset);
    object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    part->info.roles |= kRoleStatic;
    object->setWorldTransform(part->relative * part->shapeOffset);
  }
  object->setCollisionFlags(flags);
  object->setUserPointer(&part->info);
  world_->addCollisionObject(object.get(), LayerGroup(part->layer), kAllMask);
  part->object = std::move(object);
  part->scannedAt.reset();
  if (follow == nullptr) WakeForOneStep(part);
}

// Static colliders sleep like Bullet's own static bodies: their bounds are not worked out again
// every step, and they are not paired with bodies that sleep too. One that is new or moved stays
// awake for the next step, so that sleeping bodies where it appears still meet it.
void World::WakeForOneStep(Part* part) {
  part->object->forceActivationState(ACTIVE_TAG);
  if (std::find(wakingStatics_.begin(), wakingStatics_.end(), part) == wakingStatics_.end())
    wakingStatics_.push_back(part);
}

void World::PutWokenStaticsToSleep() {
  for (Part* part : wakingStatics_)
    if (part->object) part->object->forceActivationState(ISLAND_SLEEPING);
  wakingStatics_.clear();
}

void World::SetPartLayer(Part* part, int layer) {
  if (part->layer == (layer & 31)) return;
  part->layer = layer & 31;
  if (part->object) {
    btCollisionObject* object = part->object.get();
    world_->removeCollisionObject(object);
    world_->addCollisionObject(object, LayerGroup(part->layer), kAllMask);
    // New pairs: a sleeping side must not keep them from being scanned.
    part->scannedAt.reset();
    if (part->body == nullptr) WakeForOneStep(part);
  }
}

// --- bodies -----------------------------------------------------------------------------------

Body* World::CreateBody(const BodyDesc& desc, const Pose& pivot, void* owner) {
  auto body = std::make_unique<Body>();
  body->serial = nextBodySerial_++;
  body->owner = owner;
  body->desc = desc;
  body->desc.layer &= 31;
  body->motion = std::make_unique<btDefaultMotionState>(ToBt(pivot));
  btRigidBody::btRigidBodyConstructionInfo info(desc.kinematic ? 0.0f : desc.mass,
                                                body->motion.get(), inertShape_.get());
  body->rigid = std::make_unique<btRigidBody>(info);
  body->info.body = body.get();
  body->rigid->setUserPointer(&body->info);
  bodies_.push_back(std::move(body));
  Body* raw = bodies_.back().get();
  MarkDirty(raw);
  return raw;
}

void World::DestroyBody(Body* body) {
  if (body == nullptr) return;
  for (Joint* joint : std::vector<Joint*>(body->joints)) DestroyJoint(joint);
  for (Part* part : std::vector<Part*>(body->solids)) Detach(part);
  for (Part* part : std::vector<Part*>(body->followers)) Detach(part);
  RemoveFromWorld(body);
  std::erase(dirty_, body);
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](auto& b) { return b.get() == body; });
  assert(it != bodies_.end() && "body belongs to this world");
  bodies_.erase(it);
}

void World::AddToWorld(Body* body) {
  if (body->inWorld) return;
  world_->addRigidBody(body->rigid.get(), LayerGroup(body->desc.layer), kAllMask);
  body->inWorld = true;
  body->parked = false;
  parkingDirty_ = true;
}

void World::RemoveFromWorld(Body* body) {
  if (!body->inWorld) return;
  if (!body->parked) {
    WakeTouching(body->rigid.get());
    world_->removeRigidBody(body->rigid.get());
  }
  body->inWorld = false;
  body->parked = false;
  parkingDirty_ = true;
}

void World::SetJointActive(Joint* joint, bool active) {
  if (joint->active == active || !joint->constraint) return;
  if (active)
    world_->addConstraint(joint->constraint.get(), true);  // joined bodies do not collide
  else
    world_->removeConstraint(joint->constraint.get());
  joint->active = active;
}

// An animated character's limbs are kinematic bodies without colliders, joined to each other:
// they stay out of Bullet's world until a collider, a simulated partner or dynamics need them.
// Bodies go in creation order and joints in the order their bodies hold them, so Bullet sees the
// same world in every run.
void World::UpdateParking() {
  if (!parkingDirty_) return;
  parkingDirty_ = false;
  auto simulated = [](const Body* b) { return b != nullptr && b->inWorld && !b->desc.kinematic; };
  auto wantsPark = [](const Body& b) {
    if (!b.inWorld || !b.desc.kinematic || !b.solids.empty()) return false;
    return std::none_of(b.joints.begin(), b.joints.end(), [](const Joint* j) { return j->active; });
  };
  // Back in first, so that no active joint holds a parked body.
  for (auto& body : bodies_) {
    if (!body->parked) continue;
    const bool needed = !body->desc.kinematic || !body->solids.empty() ||
                        std::any_of(body->joints.begin(), body->joints.end(), [&](const Joint* j) {
                          return simulated(j->a) || simulated(j->b);
                        });
    if (!needed) continue;
    // Bullet derives a kinematic body's velocity from its last frame: start from where it is.
    Settle(body.get());
    btTransform frame;
    body->motion->getWorldTransform(frame);
    body->rigid->setWorldTransform(frame);
    body->rigid->setInterpolationWorldTransform(frame);
    world_->addRigidBody(body->rigid.get(), LayerGroup(body->desc.layer), kAllMask);
    body->parked = false;
  }
  for (auto& body : bodies_)
    for (Joint* joint : body->joints)
      SetJointActive(joint, simulated(joint->a) || simulated(joint->b));
  for (auto& body : bodies_) {
    if (body->parked || !wantsPark(*body)) continue;
    world_->removeRigidBody(body->rigid.get());
    body->parked = true;
  }
}

// Flags, mass and activation follow the description. Bullet takes the kind of body from its state
// when it is added, so the body is out of the world while this runs.
void World::ApplyBodyFlags(Body* body) {
  btRigidBody& rigid = *body->rigid;
  const BodyDesc& d = body->desc;
  int flags = rigid.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  body->info.roles = d.kinematic ? kRoleKinematic : kRoleDynamic;
  if (body->solids.empty()) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->info.roles |= kRoleInert;
  }
  if (d.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    rigid.setMassProps(0.0f, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static; it is kinematic.
    rigid.setCollisionFlags(flags);
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rigid.setCollisionFlags(flags);
    const btScalar mass = std::max(d.mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rigid.setMassProps(mass, inertia);
    rigid.setCollisionFlags(flags);
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0);
  }
  rigid.updateInertiaTensor();
  parkingDirty_ = true;
  rigid.setFlags(d.useGravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                              : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rigid.setGravity(d.useGravity && !d.kinematic ? world_->getGravity() : btVector3(0, 0, 0));
  rigid.setLinearFactor(btVector3(d.freezePosition.x ? 0 : 1, d.freezePosition.y ? 0 : 1,
                                  d.freezePosition.z ? 0 : 1));
  rigid.setAngularFactor(btVector3(d.freezeRotation.x ? 0 : 1, d.freezeRotation.y ? 0 : 1,
                                   d.freezeRotation.z ? 0 : 1));
  SetContinuous(body, d.continuous);
}

// The compound (or lone shape) of the body's solid parts, centred on their centre of mass.
void World::RebuildBody(Body* body) {
  const Pose pivot = PivotPose(body);
  RemoveFromWorld(body);

  // Centre of mass: the volume-weighted centre of the parts (the pivot if there are none).
  btVector3 com(0, 0, 0);
  btScalar total = 0;
  for (Part* part : body->solids) {
    const btScalar w = std::max(part->volume, 1e-9f);
    com += (part->relative * part->shapeOffset).getOrigin() * w;
    total += w;
  }
  if (total > 0) com /= total;
  ShiftJointFrames(body, com - body->centreOfMass);
  body->centreOfMass = com;

  const btTransform toCom(btMatrix3x3::getIdentity(), -com);
  btCollisionShape* shape = nullptr;
  std::unique_ptr<btCollisionShape> own;
  if (body->solids.size() == 1 &&
      (toCom * body->solids[0]->relative * body->solids[0]->shapeOffset).getBasis() ==
          btMatrix3x3::getIdentity()) {
    shape = body->solids[0]->shape.get();  // a lone upright part needs no compound around it
    body->solids[0]->childIndex = 0;
  } else if (!body->solids.empty()) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body->solids.size()));
    for (size_t i = 0; i < body->solids.size(); ++i) {
      Part* part = body->solids[i];
      compound->addChildShape(toCom * part->relative * part->shapeOffset, part->shape.get());
      part->childIndex = static_cast<int>(i);
    }
    own = std::move(compound);
  } else {
    shape = inertShape_.get();  // takes part in no pair (inert)
  }
  if (own) shape = own.get();
  body->rigid->setCollisionShape(shape);
  body->ownShape = std::move(own);
  body->shapeDirty = false;

  const btTransform frame = ToBt(pivot) * btTransform(btMatrix3x3::getIdentity(), com);
  body->rigid->setWorldTransform(frame);
  body->rigid->setInterpolationWorldTransform(frame);
  body->motion->setWorldTransform(frame);
  ApplyBodyFlags(body);
  AddToWorld(body);
  // Riding triggers are placed relative to the pivot, which did not move.
  for (Part* follower : body->followers)
    follower->object->setWorldTransform(frame * toCom * follower->relative * follower->shapeOffset);
}

void World::MarkDirty(Body* body) {
  if (body->shapeDirty) return;
  body->shapeDirty = true;
  dirty_.push_back(body);
}

void World::Flush() {
  if (dirty_.empty()) return;
  // Creation order, whatever the order of the changes: Bullet's solver order follows the order
  // bodies (re-)enter its world.
  std::sort(dirty_.begin(), dirty_.end(),
            [](const Body* x, const Body* y) { return x->serial < y->serial; });
  for (Body* body : dirty_)
    if (body->shapeDirty) RebuildBody(body);  // DestroyPart may have rebuilt it already
  dirty_.clear();
}

}  // namespace ink::physics_detail
