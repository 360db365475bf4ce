// Turns a ShapeDesc into a Bullet shape. Convex hulls are shrunk by the collision margin so that
// the hull plus its margin sits on the points: a hull given with its planes, and a large point set
// reduced to its support points in Bullet's 42 sample directions, by the exact inset of their
// faces; a small point set by pulling each point towards the centre. Point sets without volume
// become a thin box around the points.
#pragma once

#include <memory>

#include "engine/physics/detail/world.hpp"

namespace ink::physics_detail {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset = btTransform::getIdentity();  // the shape's centre in the collider frame
  float volume = 0.0f;
  bool flat = false;  // a hull whose points span no volume
};

BuiltShape BuildShape(const ShapeDesc& desc);

}  // namespace ink::physics_detail
