#pragma once
// Everything the game uses from the physics facility.

#include "engine/physics/collider.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/joints.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/ragdoll.hpp"
#include "engine/physics/ragdoll_component.hpp"
#include "engine/physics/rigid_body.hpp"
