#include "engine/core/scene.hpp"

#include <unordered_map>

#include "engine/core/engine.hpp"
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
    return it == map.end() ? original : it->second;
  }
};

}  // namespace

// Builds detached copies (no scene yet, so no hooks run while fields are filled).
class TreeBuilder {
 public:
  static std::shared_ptr<GameObject> Clone(const GameObject& src, CopyMap& map,
                                           std::vector<std::pair<Component*, Component*>>& pairs) {
    auto dst = std::make_shared<GameObject>(src.name_);
    dst->tag_ = src.tag_;
    dst->layer_ = src.layer_;
    dst->active_ = src.active_;
    dst->localPosition_ = src.localPosition_;
    dst->localRotation_ = src.localRotation_;
    dst->localScale_ = src.localScale_;
    map.map[const_cast<GameObject*>(&src)] = dst.get();
    for (const auto& c : src.components_) {
      if (!c->type_->create) {
        log::Warning("\"{}\": component {} cannot be copied (no default constructor)", src.name_,
                     c->type_->className);
        continue;
      }
      auto copy = c->type_->create();
      copy->owner_ = dst.get();
      copy->type_ = c->type_;
      copy->enabled_ = c->enabled_;
      map.map[c.get()] = copy.get();
      pairs.emplace_back(c.get(), copy.get());
      dst->components_.push_back(std::move(copy));
    }
    for (const auto& child : src.children_) {
      auto childCopy = Clone(*child, map, pairs);
      childCopy->parent_ = dst.get();
      dst->children_.push_back(std::move(childCopy));
    }
    return dst;
  }
};

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
  auto roots = roots_;
  for (auto& root : roots) engine_.DestroyImmediate(root.get());
  roots_.clear();
  roots.clear();
  systems_.Clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  return Adopt(std::make_shared<GameObject>(std::move(name)), parent);
}

std::shared_ptr<GameObject> CloneDetached(const GameObject& original) {
  CopyMap map;
  std::vector<std::pair<Component*, Component*>> pairs;
  auto copy = TreeBuilder::Clone(original, map, pairs);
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
  if (!parent && original.Parent()) {
    // A copy of a child object placed at the root keeps the original's world placement.
    copy->localPosition_ = original.Position();
    copy->localRotation_ = original.Rotation();
    copy->localScale_ = original.LossyScale();
  }
  return Adopt(std::move(copy), parent);
}

GameObject* Scene::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
  auto copy = CloneDetached(original);
  GameObject* placed = copy.get();
  // Place before adoption so that the created hooks see the final placement.
  copy->parent_ = parent;
  copy->SetPosition(position);
  copy->SetRotation(rotation);
  copy->parent_ = nullptr;
  Adopt(std::move(copy), parent);
  return placed;
}

GameObject* Scene::Adopt(std::shared_ptr<GameObject> root, GameObject* parent) {
  GameObject* raw = root.get();
  Scene* target = parent && parent->scene_ ? parent->scene_ : this;
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(root));
  } else {
    raw->parent_ = nullptr;
    roots_.push_back(std::move(root));
  }
  target->Register(*raw);
  std::vector<Component*> on, off;
  std::vector<GameObject*> deactivated;
  raw->RefreshActiveInHierarchy(on, off, deactivated);
  for (Component* c : on) engine_.Activate(c);
  return raw;
}

void Scene::AdoptAll(std::vector<std::shared_ptr<GameObject>> roots) {
  std::vector<GameObject*> placed;
  for (auto& root : roots) {
    root->parent_ = nullptr;
    placed.push_back(root.get());
    roots_.push_back(std::move(root));
    Register(*placed.back());
  }
  std::vector<Component*> on, off;
  std::vector<GameObject*> deactivated;
  for (GameObject* root : placed) root->RefreshActiveInHierarchy(on, off, deactivated);
  for (Component* c : on) engine_.Activate(c);
}

void Scene::Register(GameObject& root) {
  root.ForEachInHierarchy([&](GameObject& o) {
    o.scene_ = this;
    o.worldDirty_ = true;
    ++o.transformVersion_;
    for (auto& c : o.components_) {
      c->owner_ = &o;
      engine_.OnComponentAdded(c.get());
    }
  });
}

void Scene::Destroy(Object* target, float delaySeconds) {
  engine_.Destroy(target, delaySeconds);
}

GameObject* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != head) continue;
    if (slash == std::string_view::npos) return root.get();
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::RemoveRoot(GameObject* root) {
  std::erase_if(roots_, [root](const auto& r) { return r.get() == root; });
}

}  // namespace ink
