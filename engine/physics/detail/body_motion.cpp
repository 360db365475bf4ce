// Body settings that can change at run time, placement, velocities, forces and sleeping.
#include <algorithm>

#include "engine/physics/detail/dynamics_world.hpp"
#include "engine/physics/detail/world.hpp"

namespace ink::physics_detail {
namespace {

// Bullet's frame of a body: where a kinematic body is told to go, where a dynamic one is.
btTransform Frame(const Body* body) {
  // The motion state holds the target Bullet picks up at the next step, so a kinematic body
  // reports its latest move even before that step has run.
  if (body->desc.kinematic) {
    btTransform t;
    body->motion->getWorldTransform(t);
    return t;
  }
  return body->rigid->getWorldTransform();
}

// A body's frame sits at its centre of mass, so frame = pivot * offset and pivot = frame * inverse
// offset. With an unrotated pivot at (5, 0, 0) and a centre of mass of (0, 1, 0), the frame is at
// (5, 1, 0).
btTransform ComOffset(const Body* body) {
  return btTransform(btMatrix3x3::getIdentity(), body->centreOfMass);
}

bool Simulated(const Body* body) {
  return body->inWorld && !body->desc.kinematic;
}

}  // namespace

Pose World::PivotPose(Body* body) const {
  Settle(body);
  return ToPose(Frame(body) * ComOffset(body).inverse());
}

glm::vec3 World::WorldCentreOfMass(const Body* body) const {
  // The cast only lets a deferred pose be brought up to date before it is read.
  Settle(const_cast<Body*>(body));
  return ToGlm(Frame(body).getOrigin());
}

// Carries out a move that DeferMove postponed. The flag is cleared before poseSource_ is called,
// so a nested query during that call does not settle again.
void World::Settle(Body* body) const {
  if (!body->poseStale) return;
  body->poseStale = false;
  if (poseSource_)
    body->motion->setWorldTransform(ToBt(poseSource_(body->owner)) * ComOffset(body));
}

// Returns true when the move is only marked, so that many moves cost one pose lookup in Settle. On
// false nothing was recorded and the body still has to be moved.
bool World::DeferMove(Body* body) {
  if (!body->parked || !body->followers.empty() || !poseSource_) return false;
  body->poseStale = true;
  return true;
}

// All three transforms get the same frame, so Bullet does not take the jump for travel and derive
// a velocity from it. The body's own velocities are left as they were.
void World::Teleport(Body* body, const Pose& pivot) {
  body->poseStale = false;
  const btTransform frame = ToBt(pivot) * ComOffset(body);
  body->rigid->setWorldTransform(frame);
  body->rigid->setInterpolationWorldTransform(frame);
  body->motion->setWorldTransform(frame);
  if (Simulated(body)) body->rigid->activate(true);
}

// Only the target is written: Bullet derives a kinematic body's velocity from the gap between its
// old frame and this one, which is how it pushes dynamic bodies.
void World::MoveKinematic(Body* body, const Pose& pivot) {
  body->poseStale = false;
  body->motion->setWorldTransform(ToBt(pivot) * ComOffset(body));
}

void World::SetKinematic(Body* body, bool kinematic) {
  if (body->desc.kinematic == kinematic) return;
  // The pose must be settled and read before the flag flips, because Frame chooses its source by
  // that flag. The frame is then written to both sources, so the body stays in place.
  Settle(body);
  const btTransform frame = Frame(body);
  RemoveFromWorld(body);
  body->desc.kinematic = kinematic;
  body->rigid->setWorldTransform(frame);
  body->rigid->setInterpolationWorldTransform(frame);
  body->motion->setWorldTransform(frame);
  ApplyBodyFlags(body);
  AddToWorld(body);
  if (!kinematic) {
    // The velocity Bullet derived from the last kinematic move is not a throw: start at rest.
    body->rigid->setLinearVelocity(btVector3(0, 0, 0));
    body->rigid->setAngularVelocity(btVector3(0, 0, 0));
    body->rigid->activate(true);
  }
}

void World::SetMass(Body* body, float mass) {
  // Bullet takes a mass of zero to mean an immovable body, so zero and negative masses become
  // 1e-6.
  body->desc.mass = std::max(mass, 1e-6f);
  if (body->desc.kinematic) return;
  btVector3 inertia(0, 0, 0);
  body->rigid->getCollisionShape()->calculateLocalInertia(body->desc.mass, inertia);
  body->rigid->setMassProps(body->desc.mass, inertia);
  // The world-space inertia is derived from the local one, so it must follow setMassProps.
  body->rigid->updateInertiaTensor();
  body->rigid->activate(true);
}

void World::SetUseGravity(Body* body, bool useGravity) {
  body->desc.useGravity = useGravity;
  btRigidBody& rigid = *body->rigid;
  // The flag keeps Bullet from putting the world's gravity back when the body is added to the
  // world again; setGravity below makes the change count at once.
  rigid.setFlags(useGravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                            : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rigid.setGravity(useGravity && !body->desc.kinematic ? world_->getGravity() : btVector3(0, 0, 0));
  // A sleeping body would otherwise hang where it is after gravity is switched on.
  if (Simulated(body)) rigid.activate(true);
}

void World::SetMaxAngularVelocity(Body* body, float maxAngularVelocity) {
  // A negative limit would mean no cap to CapSpin, so -1 becomes 0, which stops all spin. The
  // value is read at each step, so nothing has to be passed to Bullet.
  body->desc.maxAngularVelocity = std::max(maxAngularVelocity, 0.0f);
}

void World::SetConstraints(Body* body, glm::bvec3 freezePosition, glm::bvec3 freezeRotation) {
  body->desc.freezePosition = freezePosition;
  body->desc.freezeRotation = freezeRotation;
  // A factor of 1 leaves an axis free and 0 freezes it: freezing only y gives (1, 0, 1).
  const btVector3 linear(freezePosition.x ? 0 : 1, freezePosition.y ? 0 : 1,
                         freezePosition.z ? 0 : 1);
  const btVector3 angular(freezeRotation.x ? 0 : 1, freezeRotation.y ? 0 : 1,
                          freezeRotation.z ? 0 : 1);
  btRigidBody& rigid = *body->rigid;
  rigid.setLinearFactor(linear);
  rigid.setAngularFactor(angular);
  // The factors do not touch velocity the body already has, so without this it would keep drifting
  // along a frozen axis.
  rigid.setLinearVelocity(rigid.getLinearVelocity() * linear);
  rigid.setAngularVelocity(rigid.getAngularVelocity() * angular);
}

// Sweeps start when a body moves more than half its smallest size in one step; the swept sphere
// stays inside the body.
void World::SetContinuous(Body* body, bool continuous) {
  body->desc.continuous = continuous;
  btRigidBody& rigid = *body->rigid;
  // A motion threshold of 0 switches Bullet's sweep off.
  if (!continuous || body->solids.empty()) {
    rigid.setCcdMotionThreshold(0);
    rigid.setCcdSweptSphereRadius(0);
    return;
  }
  btVector3 lo, hi;
  rigid.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 size = hi - lo;
  // Bounds of 0.2 x 1 x 2 give a threshold of 0.1 and a swept radius of 0.08. Both are fixed here,
  // so a changed shape needs another call.
  const btScalar half = 0.5f * std::min({size.x(), size.y(), size.z()});
  rigid.setCcdMotionThreshold(half);
  rigid.setCcdSweptSphereRadius(0.8f * half);
}

void World::SetLayer(Body* body, int layer) {
  // Layers wrap to 0..31, so 33 means layer 1.
  if (body->desc.layer == (layer & 31)) return;
  Settle(body);
  body->desc.layer = layer & 31;
  if (body->inWorld) {
    // Bullet takes a body's filter group when it is added, so a new layer only counts after adding
    // it again.
    RemoveFromWorld(body);
    AddToWorld(body);
  }
}

// This is the velocity of the centre of mass; on a spinning body the pivot may move differently.
glm::vec3 World::Velocity(const Body* body) const {
  return ToGlm(body->rigid->getLinearVelocity());
}

glm::vec3 World::AngularVelocity(const Body* body) const {
  return ToGlm(body->rigid->getAngularVelocity());
}

void World::SetVelocity(Body* body, const glm::vec3& v) {
  // A kinematic body's velocity comes from its moves, so a value set here is dropped.
  if (body->desc.kinematic) return;
  body->rigid->setLinearVelocity(ToBt(v) * body->rigid->getLinearFactor());
  body->rigid->activate(true);
}

void World::SetAngularVelocity(Body* body, const glm::vec3& w) {
  if (body->desc.kinematic) return;
  // Bullet masks solver impulses by the factors, not velocities set from outside.
  body->rigid->setAngularVelocity(ToBt(w) * body->rigid->getAngularFactor());
  body->rigid->activate(true);
}

void World::AddForce(Body* body, const glm::vec3& f, ForceKind kind) {
  if (!Simulated(body)) return;
  btRigidBody& rigid = *body->rigid;
  rigid.activate(true);
  // Bullet divides by the mass, so multiplying by it first cancels it: an acceleration of 3 on a
  // mass of 2 is applied as a force of 6.
  const btScalar mass = body->desc.mass;
  switch (kind) {
    case ForceKind::Force:
      rigid.applyCentralForce(ToBt(f));
      break;
    case ForceKind::Acceleration:
      rigid.applyCentralForce(ToBt(f) * mass);
      break;
    case ForceKind::Impulse:
      rigid.applyCentralImpulse(ToBt(f));
      break;
    case ForceKind::VelocityChange:
      rigid.applyCentralImpulse(ToBt(f) * mass);
      break;
  }
}

void World::AddForceAtPosition(Body* body, const glm::vec3& f, const glm::vec3& worldPoint,
                               ForceKind kind) {
  if (!Simulated(body)) return;
  btRigidBody& rigid = *body->rigid;
  rigid.activate(true);
  // Bullet expects the arm from the centre of mass in world axes. Only the mass is cancelled
  // below, so the resulting spin still depends on the inertia.
  const btVector3 arm = ToBt(worldPoint) - rigid.getCenterOfMassPosition();
  const btScalar mass = body->desc.mass;
  switch (kind) {
    case ForceKind::Force:
      rigid.applyForce(ToBt(f), arm);
      break;
    case ForceKind::Acceleration:
      rigid.applyForce(ToBt(f) * mass, arm);
      break;
    case ForceKind::Impulse:
      rigid.applyImpulse(ToBt(f), arm);
      break;
    case ForceKind::VelocityChange:
      rigid.applyImpulse(ToBt(f) * mass, arm);
      break;
  }
}

// Torques that ignore the inertia (acceleration, velocity change) act on the angular velocity
// directly: immediately, or spread over the next step.
void World::AddTorque(Body* body, const glm::vec3& t, ForceKind kind) {
  if (!Simulated(body)) return;
  btRigidBody& rigid = *body->rigid;
  rigid.activate(true);
  switch (kind) {
    case ForceKind::Force:
      rigid.applyTorque(ToBt(t));
      break;
    case ForceKind::Impulse:
      rigid.applyTorqueImpulse(ToBt(t));
      break;
    case ForceKind::VelocityChange:
      // The factor keeps frozen axes from gaining spin, as in SetAngularVelocity.
      rigid.setAngularVelocity(rigid.getAngularVelocity() + ToBt(t) * rigid.getAngularFactor());
      break;
    case ForceKind::Acceleration:
      // Gathered on the body, since Bullet would divide a torque by the inertia; repeated calls
      // add up.
      body->angularAcceleration += ToBt(t);
      break;
  }
}

// Pushes the body away from a point below the centre (by upwardsModifier), so blasts also lift;
// the push falls off linearly to nothing at the radius (a radius of 0 means no fall-off).
void World::AddExplosion(Body* body, float strength, const glm::vec3& centre, float radius,
                         float upwardsModifier, ForceKind kind) {
  if (!Simulated(body)) return;
  const glm::vec3 com = WorldCentreOfMass(body);
  const float distance = glm::length(com - centre);
  if (radius > 0.0f && distance >= radius) return;
  body->rigid->activate(true);  // a sleeping body ignores impulses
  // With radius 10, distance 4 and strength 50 the push is 50 * 0.6 = 30. The distance is taken
  // from the true centre, so the lift does not weaken it.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // A blast at the origin with a modifier of 4 pushes a body at (3, 0, 0) along (3, 4, 0) / 5.
  const glm::vec3 away = com - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
  const float length = glm::length(away);
  // A body right at the lowered point has no direction away from it, so it goes straight up.
  const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(body, direction * (strength * falloff), kind);
}

void World::Sleep(Body* body) {
  if (!Simulated(body)) return;
  // Left in place, the old velocities would carry the body on when it wakes.
  body->rigid->setLinearVelocity(btVector3(0, 0, 0));
  body->rigid->setAngularVelocity(btVector3(0, 0, 0));
  body->rigid->setActivationState(ISLAND_SLEEPING);
}

void World::WakeUp(Body* body) {
  if (Simulated(body)) body->rigid->activate(true);
}

// True means awake, even if the body is standing still.
bool World::IsMoving(const Body* body) const {
  return Simulated(body) && body->rigid->isActive();
}

void World::SetDamping(Body* body, float linear, float angular) {
  // Bullet reads damping as the share of velocity lost per second: 0.5 halves it in a second.
  body->rigid->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

// Not the opposite of IsMoving: a kinematic body can be neither.
bool World::IsSleeping(const Body* body) const {
  return body->rigid->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace ink::physics_detail
