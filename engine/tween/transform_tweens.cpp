/*
 * Builds tweens of an object's position, rotation and scale by pairing a getter and a setter of
 * the object in a core from MakeTargeted and handing that to Start. The small public functions
 * pick an axis, a space or a rotation mode and pass the work to MoveAxis, RotateTo or RotateEuler.
 * Nothing is read from the transform here: the getters run when the tween starts, so a delayed
 * tween sets off from where the object is by then. The lambdas hold a plain pointer, which does
 * not keep the object alive.
 */
#include "engine/tween/transform_tweens.hpp"

#include "engine/core/game_object.hpp"
#include "engine/math/math.hpp"
#include "engine/tween/detail/targeted.hpp"

namespace ink {

using tween_detail::MakeTargeted;
using tween_detail::Start;

namespace {

using glm::vec3;

// One axis (0, 1, 2) of the world (local = false) or local position.
Tween MoveAxis(GameObject& o, int axis, bool local, float to, float duration) {
  GameObject* g = &o;
  auto get = [g, axis, local] { return (local ? g->LocalPosition() : g->Position())[axis]; };
  auto set = [g, axis, local](const float& v) {
    // The whole vector is read again for each write and one component replaced. Tweens of x and y
    // can therefore run on the same object together; a vector remembered from the start would undo
    // the other axis.
    vec3 p = local ? g->LocalPosition() : g->Position();
    p[axis] = v;
    local ? g->SetLocalPosition(p) : g->SetPosition(p);
  };
  return Start(o, MakeTargeted<float>(o, get, set, to, duration));
}

// The value is a quaternion, so it is mixed along the shorter arc however the end rotation was
// written.
Tween RotateTo(GameObject& o, bool local, const glm::quat& to, float duration) {
  GameObject* g = &o;
  auto get = [g, local] { return local ? g->LocalRotation() : g->Rotation(); };
  auto set = [g, local](const glm::quat& q) { local ? g->SetLocalRotation(q) : g->SetRotation(q); };
  return Start(o, MakeTargeted<glm::quat>(o, get, set, to, duration));
}

Tween RotateEuler(GameObject& o, bool local, const vec3& degrees, float duration, RotateMode mode) {
  // In Fast mode full turns vanish in the conversion: from 0, a turn to 350 degrees about one axis
  // goes 10 degrees backwards.
  if (mode == RotateMode::Fast) return RotateTo(o, local, EulerToQuat(degrees), duration);
  GameObject* g = &o;
  // Here the three angles are mixed as plain numbers, so turns survive: from 0 to 720 the eased
  // share 0.5 writes 360, and the object turns twice. The start is whatever angles the object
  // reports, which need not be the ones last set.
  auto get = [g, local] { return local ? g->LocalEulerAngles() : g->EulerAngles(); };
  auto set = [g, local](const vec3& e) {
    local ? g->SetLocalEulerAngles(e) : g->SetEulerAngles(e);
  };
  return Start(o, MakeTargeted<vec3>(o, get, set, degrees, duration));
}

}  // namespace

Tween DOMove(GameObject& o, const vec3& to, float duration) {
  GameObject* g = &o;
  return Start(o, MakeTargeted<vec3>(
                      o, [g] { return g->Position(); }, [g](const vec3& p) { g->SetPosition(p); },
                      to, duration));
}
Tween DOMoveX(GameObject& o, float to, float d) {
  return MoveAxis(o, 0, false, to, d);
}
Tween DOMoveY(GameObject& o, float to, float d) {
  return MoveAxis(o, 1, false, to, d);
}
Tween DOMoveZ(GameObject& o, float to, float d) {
  return MoveAxis(o, 2, false, to, d);
}

Tween DOLocalMove(GameObject& o, const vec3& to, float duration) {
  GameObject* g = &o;
  return Start(o, MakeTargeted<vec3>(
                      o, [g] { return g->LocalPosition(); },
                      [g](const vec3& p) { g->SetLocalPosition(p); }, to, duration));
}
Tween DOLocalMoveX(GameObject& o, float to, float d) {
  return MoveAxis(o, 0, true, to, d);
}
Tween DOLocalMoveY(GameObject& o, float to, float d) {
  return MoveAxis(o, 1, true, to, d);
}
Tween DOLocalMoveZ(GameObject& o, float to, float d) {
  return MoveAxis(o, 2, true, to, d);
}

Tween DOScale(GameObject& o, const vec3& to, float duration) {
  GameObject* g = &o;
  return Start(o, MakeTargeted<vec3>(
                      o, [g] { return g->LocalScale(); },
                      [g](const vec3& s) { g->SetLocalScale(s); }, to, duration));
}
Tween DOScale(GameObject& o, float to, float duration) {
  // Gives all three axes the same end scale; each still starts from its own present value, so an
  // uneven scale evens out along the way.
  return DOScale(o, vec3(to), duration);
}

Tween DORotate(GameObject& o, const vec3& degrees, float duration, RotateMode mode) {
  return RotateEuler(o, false, degrees, duration, mode);
}
Tween DOLocalRotate(GameObject& o, const vec3& degrees, float duration, RotateMode mode) {
  return RotateEuler(o, true, degrees, duration, mode);
}
Tween DORotateQuaternion(GameObject& o, const glm::quat& to, float duration) {
  return RotateTo(o, false, to, duration);
}
Tween DOLocalRotateQuaternion(GameObject& o, const glm::quat& to, float duration) {
  return RotateTo(o, true, to, duration);
}

// The end rotation depends on where the object stands at the start, so it is worked out by
// resolveEnd when the core captures its start value. That takes precedence over the rotation
// passed to MakeTargeted, and SetRelative has no effect. It runs once: if the object moves during
// the tween, the end rotation stays the same.
Tween DOLookAt(GameObject& o, const vec3& worldPoint, float duration, const vec3& up) {
  GameObject* g = &o;
  auto core = MakeTargeted<glm::quat>(
      o, [g] { return g->Rotation(); }, [g](const glm::quat& q) { g->SetRotation(q); },
      glm::quat(1, 0, 0, 0), duration);
  // The point and the up vector are captured by value, since the caller's references may be gone
  // by the time the tween starts.
  core->resolveEnd = [g, worldPoint, up](const glm::quat& current) {
    const vec3 forward = worldPoint - g->Position();
    // An object standing exactly on the point has no direction to look in, so it keeps its
    // rotation.
    return forward == vec3(0.0f) ? current : LookRotation(forward, up);
  };
  return Start(o, std::move(core));
}

}  // namespace ink
