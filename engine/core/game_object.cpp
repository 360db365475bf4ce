/*
 * Keeps a tree of objects and works out their world placement only when it is read. Setters write
 * local values and raise a version through MarkTransformDirty; readers go through RefreshWorld,
 * which rebuilds an outdated cache from the parent downwards. World-space setters first convert
 * into the parent's space and then write local values too. Linking, attaching and activation are
 * handed to detail::Lifecycle, while searches and walks here go depth first over the children.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/engine.hpp"

#include <cassert>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/detail/lifecycle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/math/math.hpp"

namespace ink {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // Without a scene only the flag is stored; no activation pass runs.
  if (scene_) detail::Lifecycle::Of(*scene_).ApplyActivation(*this);
}

// --- transform ---

void GameObject::MarkTransformDirty() {
  // Every change moves the version, even of an object already changed since its last read: a
  // system that wrote a placement and noted the version must still see a later change.
  ++transformVersion_;
  // Noted objects have noted parents: below an unnoted one nothing waits for the change.
  if (!versionNoted_) return;
  // Cleared until the next read notes it again, so of three moves in a row without a read, the
  // first walks the children and the other two only count up.
  versionNoted_ = false;
  for (auto& child : children_)
    if (child->versionNoted_) child->MarkTransformDirty();
}

// Stops at the first noted ancestor: everything above that one is noted already.
void GameObject::NoteVersion() const {
  for (const GameObject* o = this; o && !o->versionNoted_; o = o->parent_) o->versionNoted_ = true;
}

void GameObject::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkTransformDirty();
}
void GameObject::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkTransformDirty();
}
void GameObject::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkTransformDirty();
}
void GameObject::SetLocalTransform(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
  // Normalized before the comparison because the stored rotation is; otherwise a repeated q of
  // length 2 would count as a change every time. The comparison is exact, without tolerance.
  const glm::quat rotation = glm::normalize(q);
  if (p == localPosition_ && rotation == localRotation_ && s == localScale_) return;
  localPosition_ = p;
  localRotation_ = rotation;
  localScale_ = s;
  MarkTransformDirty();
}

glm::vec3 GameObject::LocalEulerAngles() const {
  return QuatToEuler(localRotation_);
}
void GameObject::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(EulerToQuat(degrees));
}

void GameObject::RefreshWorld() const {
  // A cache is noted, so any change above it moves its version: a cache of the current version
  // is up to date, and so is every parent's once it has been refreshed.
  if (worldVersion_ == transformVersion_) return;
  const glm::mat4 local = TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    parent_->RefreshWorld();
    world_ = parent_->world_ * local;
    // Normalized again so that rounding errors do not grow down a deep chain.
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    // Multiplied per axis, ignoring rotation. Under a parent scaled (2,1,1), a child turned 90
    // degrees about z still reports (2,1,1), though the matrix stretches its y axis.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldVersion_ = transformVersion_;
  NoteVersion();  // the parent's is noted already: one step
}

const glm::mat4& GameObject::LocalToWorldMatrix() const {
  RefreshWorld();
  return world_;
}

// Inverted anew on each call, so keep the result when converting many points.
glm::mat4 GameObject::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 GameObject::Position() const {
  return glm::vec3(LocalToWorldMatrix()[3]);
}
glm::quat GameObject::Rotation() const {
  RefreshWorld();
  return worldRotation_;
}
glm::vec3 GameObject::EulerAngles() const {
  return QuatToEuler(Rotation());
}
glm::vec3 GameObject::LossyScale() const {
  RefreshWorld();
  return worldScale_;
}

glm::vec3 GameObject::ParentSpacePoint(const glm::vec3& p) const {
  return parent_ ? glm::vec3(parent_->WorldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
}
// World rotation is parent times local, so the parent's inverse goes on the left to get the local
// one back.
glm::quat GameObject::ParentSpaceRotation(const glm::quat& q) const {
  return parent_ ? glm::inverse(parent_->Rotation()) * q : q;
}

void GameObject::SetPosition(const glm::vec3& p) {
  SetLocalPosition(ParentSpacePoint(p));
}
void GameObject::SetRotation(const glm::quat& q) {
  SetLocalRotation(ParentSpaceRotation(q));
}
void GameObject::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(EulerToQuat(degrees));
}
void GameObject::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  // One change for both: each change walks the objects below.
  localPosition_ = ParentSpacePoint(p);
  // Both conversions read only the parent's placement, so the position already written above does
  // not affect this one.
  localRotation_ = glm::normalize(ParentSpaceRotation(q));
  MarkTransformDirty();
}

glm::vec3 GameObject::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 GameObject::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Uses rotation alone: neither position nor scale changes a direction, and its length stays.
glm::vec3 GameObject::TransformDirection(const glm::vec3& d) const {
  return Rotation() * d;
}
glm::vec3 GameObject::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(Rotation()) * d;
}
glm::vec3 GameObject::Forward() const {
  return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 GameObject::Up() const {
  return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 GameObject::Right() const {
  return Rotation() * glm::vec3(1, 0, 0);
}

void GameObject::Rotate(const glm::vec3& degrees, Space space) {
  const glm::quat turn = EulerToQuat(degrees);
  // A turn multiplied on the right acts about the object's own axes, one on the left about the
  // world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * Rotation());
}

// A Self delta is rotated but not scaled: (0,0,1) moves one world unit forward even at scale 5.
void GameObject::Translate(const glm::vec3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void GameObject::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
  const glm::vec3 dir = worldPoint - Position();
  // A point at the object's own position gives no direction, so the rotation is left as it is.
  if (glm::length(dir) > 1e-9f) SetRotation(LookRotation(dir, up));
}

// --- hierarchy ---

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  // Starts at the object itself, which therefore counts as its own child; SetParent relies on this
  // to refuse an object as its own parent.
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log& log = scene_ ? scene_->GetEngine().GetLog() : Log::Process();
    log.Warning("\"{}\" cannot become a child of its own descendant \"{}\"", name_, parent->Name());
    return;
  }
  // Read before the move only when kept (copies of templates are linked without).
  const glm::vec3 worldPos = worldPositionStays ? Position() : glm::vec3(0.0f);
  const glm::quat worldRot = worldPositionStays ? Rotation() : glm::quat(1, 0, 0, 0);
  const glm::vec3 worldScale = worldPositionStays ? LossyScale() : glm::vec3(1.0f);

  if (!detail::Lifecycle::Reparent(*this, parent)) return;
  // The local values are unchanged, but under another parent they mean another world placement, so
  // caches must be outdated before the setters below read anything.
  MarkTransformDirty();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    // Divides by the size and then applies the sign: world scale 6 under a parent of -2 gives 6 /
    // 2 * -1 = -3. On an axis where the parent's scale is 0, the lower bound prevents a division
    // by zero and the sign makes the result 0.
    SetLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) *
                  glm::sign(parentScale));
  }
  // Hooks see the final placement.
  if (scene_) detail::Lifecycle::Of(*scene_).ApplyActivation(*this);
}

GameObject* GameObject::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& child : children_) {
    if (child->name_ != head) continue;
    if (slash == std::string_view::npos) return child.get();
    // Siblings may share a name: when the rest of the path is not below this one, the search goes
    // on with the next. "a/b" is found even if only the second "a" has a "b".
    if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    // A whole branch is searched before the next sibling, so a deep match in the first child wins
    // over a direct second child of that name.
    if (GameObject* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

// --- components ---

Component* GameObject::AddComponent(std::shared_ptr<Component> component,
                                    const ComponentType& type) {
  // Taken before the move, which leaves the shared pointer empty.
  Component* raw = component.get();
  Attach(std::move(component), type);
  return raw;
}

void GameObject::Attach(std::shared_ptr<Component> c, const ComponentType& type) {
  detail::Lifecycle::Attach(*this, std::move(c), type);
}

void GameObject::CollectInChildren(bool includeInactive,
                                   const std::function<void(Component*)>& fn) const {
  // A stored template belongs to no scene: there its own flags decide.
  const bool active = scene_ ? activeInHierarchy_ : active_;
  // An inactive object ends the walk for its whole subtree, active children included.
  if (!includeInactive && !active) return;
  // These loops hold iterators, so fn must not add or remove components or children here.
  for (const auto& c : components_) fn(c.get());
  for (const auto& child : children_) child->CollectInChildren(includeInactive, fn);
}

void GameObject::ForEachInHierarchy(const std::function<void(GameObject&)>& fn) {
  fn(*this);
  // Goes by index and reads the size each time, so children that fn appends are visited too and a
  // reallocation does not break the loop.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInHierarchy(fn);
}

}  // namespace ink
