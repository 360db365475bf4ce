/*
 * Copies object trees and puts them into a scene. Copying takes two passes: the first builds all
 * objects and components and records which original became which copy, the second fills the
 * component fields using that record. The finished tree is still detached; Adopt then hands it to
 * the lifecycle, which places it. Placement is set between the two steps.
 */
#include "engine/core/scene.hpp"

#include <unordered_map>

#include "engine/core/detail/lifecycle.hpp"
#include "engine/core/log.hpp"

namespace ink {
namespace {

// Records where each field of a component lies, in visiting order.
class FieldLister final : public FieldVisitor {
 public:
  std::vector<std::pair<const void*, const FieldOps*>> fields;
  void Visit(const char*, void* field, const FieldOps& ops) override {
    fields.emplace_back(field, &ops);
  }
};

// Copies field i of the source into field i of the copy (same class, same visiting order).
class FieldCopier final : public FieldVisitor {
 public:
  FieldCopier(const FieldLister& source, CopyContext& ctx) : source_(source), ctx_(ctx) {}
  void Visit(const char*, void* field, const FieldOps& ops) override {
    // Fields are matched by position and not by name, so the count must advance on every visit,
    // and each component pair needs a new copier starting at 0.
    if (index_ < source_.fields.size()) ops.copy(field, source_.fields[index_].first, ctx_);
    ++index_;
  }

 private:
  const FieldLister& source_;
  CopyContext& ctx_;
  size_t index_ = 0;
};

class CopyMap final : public CopyContext {
 public:
  std::unordered_map<Object*, Object*> map;
  Object* Remap(Object* original) override {
    auto it = map.find(original);
    // An object outside the copied tree has no entry, so a reference to it keeps pointing at the
    // original.
    return it == map.end() ? original : it->second;
  }
};

// Builds a detached copy (no scene yet, so no hooks run while fields are filled) and notes which
// component was copied to which.
std::shared_ptr<GameObject> CloneTree(const GameObject& src, CopyMap& map,
                                      std::vector<std::pair<Component*, Component*>>& pairs) {
  auto dst = std::make_shared<GameObject>(src.Name());
  dst->SetTag(src.Tag());
  dst->SetLayer(src.Layer());
  dst->SetActive(src.ActiveSelf());
  dst->SetLocalPosition(src.LocalPosition());
  dst->SetLocalRotation(src.LocalRotation());
  dst->SetLocalScale(src.LocalScale());
  map.map[const_cast<GameObject*>(&src)] = dst.get();
  for (const auto& c : src.Components()) {
    const ComponentType& type = c->Type();
    if (!type.create) {
      log::Warning("\"{}\": component {} cannot be copied (no default constructor)", src.Name(),
                   type.className);
      // The skipped component gets no map entry either, so references to it from the copy still
      // lead to the original's component.
      continue;
    }
    Component* copy = dst->AddComponent(type.create(), type);
    copy->SetEnabled(c->Enabled());
    map.map[c.get()] = copy;
    pairs.emplace_back(c.get(), copy);
  }
  for (const auto& child : src.Children())
    CloneTree(*child, map, pairs)->SetParent(dst.get(), false);
  return dst;
}

}  // namespace

Scene::Scene(Engine& engine, detail::Lifecycle& life, std::string name)
    : engine_(engine), life_(life), name_(std::move(name)) {}

// Objects go while the systems still exist, so their teardown can reach them; swapping these steps
// would break that.
Scene::~Scene() {
  life_.DestroyRoots(*this);
  roots_.clear();
  systems_.Clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  return Adopt(std::make_shared<GameObject>(std::move(name)), parent);
}

std::shared_ptr<GameObject> CloneDetached(const GameObject& original) {
  CopyMap map;
  std::vector<std::pair<Component*, Component*>> pairs;
  auto copy = CloneTree(original, map, pairs);
  // Runs only once the whole tree is mapped: a field in the first child may refer to the second
  // child, whose copy must already be known.
  for (auto& [src, dst] : pairs) {
    FieldLister lister;
    src->VisitFields(lister);
    FieldCopier copier(lister, map);
    dst->VisitFields(copier);
  }
  return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent) {
  auto copy = CloneDetached(original);
  // With an original at local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0), the
  // copy lands at (11, 0, 0). When a new parent is given, the local values stay as they are.
  if (!parent && original.Parent()) {
    // A copy of a child object placed at the root keeps the original's world placement.
    copy->SetLocalPosition(original.Position());
    copy->SetLocalRotation(original.Rotation());
    copy->SetLocalScale(original.LossyScale());
  }
  return Adopt(std::move(copy), parent);
}

GameObject* Scene::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
  auto copy = CloneDetached(original);
  GameObject* placed = copy.get();
  // Place before adoption so that the created hooks see the final placement.
  copy->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
  copy->SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
  Adopt(std::move(copy), parent);
  return placed;
}

GameObject* Scene::Adopt(std::shared_ptr<GameObject> root, GameObject* parent) {
  // Taken before the move below leaves root empty; the caller gets a pointer without ownership.
  GameObject* raw = root.get();
  std::vector<std::shared_ptr<GameObject>> roots;
  roots.push_back(std::move(root));
  life_.Place(roots, *this, parent);
  return raw;
}

void Scene::AdoptAll(const std::vector<std::shared_ptr<GameObject>>& roots) {
  life_.Place(roots, *this, nullptr);
}

void Scene::Destroy(Object* target, float delaySeconds) {
  life_.Destroy(target, delaySeconds);
}

GameObject* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != head) continue;
    if (slash == std::string_view::npos) return root.get();
    // Roots may share a name: for "a/b", a first root "a" without a "b" does not end the search,
    // and the next root "a" is tried.
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace ink
