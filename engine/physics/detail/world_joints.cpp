// Hinges and cone-twist joints between two bodies (or a body and the world).
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/physics/detail/dynamics_world.hpp"
#include "engine/physics/detail/world.hpp"

namespace ink::physics_detail {
namespace {

btTransform FrameOf(const Body* body) {
  btTransform t;  // the world settles deferred moves before a joint is made
  body->motion->getWorldTransform(t);
  return body->desc.kinematic ? t : body->rigid->getWorldTransform();
}

// A joint frame in a's centre-of-mass frame: origin at the anchor, x along the axis.
btTransform JointFrame(const Body* a, const glm::vec3& anchor, const glm::vec3& axis,
                       const glm::vec3& secondary) {
  btVector3 x = ToBt(glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0));
  btVector3 y = ToBt(secondary);
  y -= x * x.dot(y);
  if (y.length2() < 1e-8f)
    y = x.cross(std::abs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0));
  y.normalize();
  const btVector3 z = x.cross(y);
  const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  return btTransform(basis, ToBt(anchor) - a->centreOfMass);
}

// Bullet's hinge turns about its frame's z axis: the same frame with the axis moved to z.
btTransform HingeFrame(const btTransform& axisOnX) {
  const btMatrix3x3 xToZ(0, 0, 1, 1, 0, 0, 0, 1, 0);  // columns: y, z, x of the given frame
  return btTransform(axisOnX.getBasis() * xToZ, axisOnX.getOrigin());
}

float Radians(float degrees) {
  return degrees * glm::pi<float>() / 180.0f;
}

}  // namespace

std::unique_ptr<Joint> World::CreateHinge(Body* a, Body* b, const HingeDesc& desc) {
  Flush();
  Settle(a);
  if (b != nullptr) Settle(b);
  auto joint = std::make_unique<Joint>();
  const btTransform frameA = HingeFrame(JointFrame(a, desc.anchor, desc.axis, glm::vec3(0, 1, 0)));
  std::unique_ptr<btHingeConstraint> hinge;
  if (b != nullptr) {
    const btTransform frameB = FrameOf(b).inverse() * FrameOf(a) * frameA;
    hinge = std::make_unique<btHingeConstraint>(*a->rigid, *b->rigid, frameA, frameB);
  } else {
    hinge = std::make_unique<btHingeConstraint>(*a->rigid, frameA);
  }
  if (desc.useLimits) hinge->setLimit(Radians(desc.minDegrees), Radians(desc.maxDegrees));
  joint->constraint = std::move(hinge);
  joint->a = a;
  joint->b = b;
  SetJointActive(joint.get(), true);
  parkingDirty_ = true;
  a->joints.push_back(joint.get());
  if (b != nullptr) b->joints.push_back(joint.get());
  return joint;
}

std::unique_ptr<Joint> World::CreateConeTwist(Body* a, Body* b, const ConeTwistDesc& desc) {
  Flush();
  Settle(a);
  if (b != nullptr) Settle(b);
  auto joint = std::make_unique<Joint>();
  const btTransform rest = JointFrame(a, desc.anchor, desc.twistAxis, desc.swingAxis);
  // Bullet's twist range is symmetric: centre the frame of a on the middle of ours.
  const float low = Radians(std::min(desc.lowTwistDegrees, desc.highTwistDegrees));
  const float high = Radians(std::max(desc.lowTwistDegrees, desc.highTwistDegrees));
  const btTransform frameA =
      rest * btTransform(btQuaternion(btVector3(1, 0, 0), 0.5f * (low + high)));
  std::unique_ptr<btConeTwistConstraint> cone;
  if (b != nullptr) {
    const btTransform frameB = FrameOf(b).inverse() * FrameOf(a) * rest;
    cone = std::make_unique<btConeTwistConstraint>(*a->rigid, *b->rigid, frameA, frameB);
  } else {
    cone = std::make_unique<btConeTwistConstraint>(*a->rigid, frameA);
  }
  // Bullet's first swing span belongs to the frame's z axis, the second to y (our swing axis).
  cone->setLimit(Radians(desc.swing2Degrees), Radians(desc.swing1Degrees), 0.5f * (high - low));
  joint->constraint = std::move(cone);
  joint->a = a;
  joint->b = b;
  SetJointActive(joint.get(), true);
  parkingDirty_ = true;
  a->joints.push_back(joint.get());
  if (b != nullptr) b->joints.push_back(joint.get());
  return joint;
}

void World::ShiftJointFrames(Body* body, const btVector3& shift) {
  if (shift.isZero()) return;
  const btTransform back(btMatrix3x3::getIdentity(), -shift);
  for (Joint* joint : body->joints) {
    btTypedConstraint* c = joint->constraint.get();
    if (c == nullptr) continue;
    auto move = [&](auto* typed) {
      btTransform frameA = typed->getFrameOffsetA(), frameB = typed->getFrameOffsetB();
      if (joint->a == body) frameA = back * frameA;
      if (joint->b == body) frameB = back * frameB;
      typed->setFrames(frameA, frameB);
    };
    if (c->getConstraintType() == CONETWIST_CONSTRAINT_TYPE)
      move(static_cast<btConeTwistConstraint*>(c));
    else if (c->getConstraintType() == HINGE_CONSTRAINT_TYPE)
      move(static_cast<btHingeConstraint*>(c));
  }
}

void World::DestroyJoint(Joint* joint) {
  if (joint == nullptr || !joint->constraint) return;
  SetJointActive(joint, false);
  parkingDirty_ = true;
  joint->constraint.reset();
  for (Body* body : {joint->a, joint->b}) {
    if (body != nullptr) std::erase(body->joints, joint);
  }
  joint->a = joint->b = nullptr;
}

}  // namespace ink::physics_detail
