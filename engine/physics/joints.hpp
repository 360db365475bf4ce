#pragma once
// Joints between the RigidBody on this object and `connectedBody` (or the world when none):
// hinges and character (cone-twist) joints for limp bodies. Joined bodies do not collide.

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace ink {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct Joint;
struct Body;
}  // namespace physics_detail

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Ref<RigidBody> connectedBody;
  glm::vec3 anchor{0.0f};            // in this object's local space
  glm::vec3 axis{1.0f, 0.0f, 0.0f};  // in this object's local space

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // Creates the Bullet constraint between a and b (b may be null: the world).
  virtual std::unique_ptr<physics_detail::Joint> Build(physics_detail::Body* a,
                                                       physics_detail::Body* b) = 0;
  void Refresh();  // (re)builds when the bodies it joins changed
  void Release();
  PhysicsWorld* world_ = nullptr;
  Ref<RigidBody> ownBody_;  // the body on this object, looked up again only once it is gone
  std::unique_ptr<physics_detail::Joint> joint_;
  physics_detail::Body* builtA_ = nullptr;
  physics_detail::Body* builtB_ = nullptr;
};

class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  float minLimit = -180.0f;  // degrees
  float maxLimit = 180.0f;

  void VisitFields(FieldVisitor& v) override;

 private:
  std::unique_ptr<physics_detail::Joint> Build(physics_detail::Body* a,
                                               physics_detail::Body* b) override;
};

// Twist about `axis` between the two twist limits, swing about `swingAxis` (swing1Limit) and
// about the axis across both (swing2Limit). Degrees.
class CharacterJoint : public Joint {
 public:
  glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 70.0f;
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;

  void VisitFields(FieldVisitor& v) override;

 private:
  std::unique_ptr<physics_detail::Joint> Build(physics_detail::Body* a,
                                               physics_detail::Body* b) override;
};

}  // namespace ink
