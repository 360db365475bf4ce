/*
 * Keeps a physics-side joint in step with the bodies that a joint component connects. Enabling
 * registers the component with the PhysicsWorld; Refresh compares the current bodies with builtA_
 * and builtB_ and, when they differ, destroys the old joint and asks the subclass's Build for a
 * new one. Build copies the component's fields into a description for the backend. Disabling and
 * destruction both end in Release.
 */
#include "engine/physics/joints.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/detail/backend.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace ink {

Joint::Joint() = default;
Joint::~Joint() {
  Release();
}

void Joint::VisitFields(FieldVisitor& v) {
  v("connectedBody", connectedBody);
  v("anchor", anchor);
  v("axis", axis);
}

void Joint::OnEnable() {
  PhysicsWorld::Of(GetEngine()).AddJoint(this);
}

void Joint::OnDisable() {
  Release();
}

void Joint::Release() {
  if (world_ == nullptr) return;
  // DestroyJoint takes the pointer off both bodies' joint lists, so it has to run before joint_
  // frees the object. world_ is cleared last because the calls here need it, and a second Release
  // then returns at once.
  if (joint_) physics_detail::Backend(*world_).DestroyJoint(joint_.get());
  joint_.reset();
  builtA_ = builtB_ = nullptr;
  world_->RemoveJoint(this);
  world_ = nullptr;
}

// A joint needs the body on its own object; without a connected body it holds on to the world.
void Joint::Refresh() {
  // Every step for every joint: keep the component search out of it.
  RigidBody* own = ownBody_.Get();
  if (own == nullptr) {
    own = GetComponent<RigidBody>();
    ownBody_ = own;
  }
  physics_detail::Body* a = own != nullptr ? own->body_ : nullptr;
  RigidBody* other = connectedBody.Get();
  physics_detail::Body* b = other != nullptr ? other->body_ : nullptr;
  // No connectedBody means the world, but one whose body_ is still null means wait; otherwise the
  // joint would be pinned to the world in the meantime.
  const bool waiting = a == nullptr || (other != nullptr && b == nullptr);
  // Only the bodies and a live constraint are compared, so a changed anchor, axis or limit takes
  // effect at the next rebuild.
  const bool current = joint_ && joint_->constraint && a == builtA_ && b == builtB_;
  if (current && !waiting) return;
  if (joint_) physics_detail::Backend(*world_).DestroyJoint(joint_.get());
  joint_.reset();
  builtA_ = builtB_ = nullptr;
  if (waiting) return;
  joint_ = Build(a, b);
  builtA_ = a;
  builtB_ = b;
}

void HingeJoint::VisitFields(FieldVisitor& v) {
  Joint::VisitFields(v);
  v("useLimits", useLimits);
  v("minLimit", minLimit, Range{-180, 180});
  v("maxLimit", maxLimit, Range{-180, 180});
}

std::unique_ptr<physics_detail::Joint> HingeJoint::Build(physics_detail::Body* a,
                                                         physics_detail::Body* b) {
  physics_detail::HingeDesc desc;
  // The body's transform carries no scale, so it goes into the anchor: 0.5 at scale 2 becomes 1.
  desc.anchor = anchor * GetGameObject().LossyScale();
  desc.axis = axis;
  desc.useLimits = useLimits;
  desc.minDegrees = minLimit;
  desc.maxDegrees = maxLimit;
  return physics_detail::Backend(PhysicsWorld::Of(GetEngine())).CreateHinge(a, b, desc);
}

void CharacterJoint::VisitFields(FieldVisitor& v) {
  Joint::VisitFields(v);
  v("swingAxis", swingAxis);
  v("lowTwistLimit", lowTwistLimit, Range{-180, 180});
  v("highTwistLimit", highTwistLimit, Range{-180, 180});
  v("swing1Limit", swing1Limit, Range{0, 180});
  v("swing2Limit", swing2Limit, Range{0, 180});
}

std::unique_ptr<physics_detail::Joint> CharacterJoint::Build(physics_detail::Body* a,
                                                             physics_detail::Body* b) {
  physics_detail::ConeTwistDesc desc;
  desc.anchor = anchor * GetGameObject().LossyScale();
  desc.twistAxis = axis;
  desc.swingAxis = swingAxis;
  // The defaults -20 and 70 give a frame turned by 25 degrees with 45 of twist each way; swapped
  // limits give the same.
  desc.lowTwistDegrees = lowTwistLimit;
  desc.highTwistDegrees = highTwistLimit;
  desc.swing1Degrees = swing1Limit;
  desc.swing2Degrees = swing2Limit;
  return physics_detail::Backend(PhysicsWorld::Of(GetEngine())).CreateConeTwist(a, b, desc);
}

}  // namespace ink
