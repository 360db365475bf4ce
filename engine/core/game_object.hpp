#pragma once
// Scene objects: a name, an active flag, a layer, a tag, a transform, components and children.
// Hierarchy order (every "find all") is depth first, parents before children, siblings in order.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace ink {

class Scene;
namespace detail {
class Lifecycle;
}

enum class Space { Self, World };

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // The scene it belongs to; nullptr for a stored template.
  Scene* GetScene() const { return scene_; }

  // --- transform ---
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  // All three at once, as an animation writes a bone: one change, or none when all are the same.
  void SetLocalTransform(const glm::vec3& p, const glm::quat& q, const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 EulerAngles() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  const glm::mat4& LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 Forward() const;
  glm::vec3 Up() const;
  glm::vec3 Right() const;
  // Turns by Euler angles (degrees) about its own axes or the world's.
  void Rotate(const glm::vec3& degrees, Space space = Space::Self);
  void Translate(const glm::vec3& delta, Space space = Space::Self);
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = {0, 1, 0});
  // Changes whenever the world placement of this object may have changed.
  uint64_t TransformVersion() const {
    NoteVersion();
    return transformVersion_;
  }

  // --- hierarchy ---
  GameObject* Parent() const { return parent_; }
  // Re-parents (nullptr: to the scene's roots), keeping the world placement unless told not to.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  const std::vector<std::shared_ptr<GameObject>>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const { return children_.at(index).get(); }
  // Direct child by name, or a path "a/b/c" below this object; nullptr when absent.
  GameObject* Find(std::string_view path) const;
  // The first object of that name at any depth below this one (depth first, in child order);
  // for the nodes a model instance creates, which content cannot name by path.
  GameObject* FindDescendant(std::string_view name) const;
  bool IsChildOf(const GameObject* ancestor) const;
  GameObject* Root();

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), ComponentTypeOf<T>());
    return raw;
  }
  // Adds a component made elsewhere (the content loader, copies).
  Component* AddComponent(std::shared_ptr<Component> component, const ComponentType& type);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      // A class nothing derives from is matched by its type alone: much cheaper than a cast
      // that fails on every other component (layout asks for canvases at each level, each frame).
      if constexpr (std::is_final_v<T>) {
        const Component& component = *c;
        if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(includeInactive, [&](Component* c) {
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    });
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  // Walks this object and its descendants in hierarchy order.
  void CollectInChildren(bool includeInactive, const std::function<void(Component*)>& fn) const;
  void ForEachInHierarchy(const std::function<void(GameObject&)>& fn);

 private:
  // A world point or rotation in the parent's space (the world's when there is no parent).
  glm::vec3 ParentSpacePoint(const glm::vec3& p) const;
  glm::quat ParentSpaceRotation(const glm::quat& q) const;
  // Membership (scene, parent, children, components) and activation change only there.
  friend class detail::Lifecycle;
  void Attach(std::shared_ptr<Component> c, const ComponentType& type);
  void MarkTransformDirty();
  // Brings the cached world placement up to date with the transform version.
  void RefreshWorld() const;
  // Someone keeps this version (a cached placement, a system's note): later changes above must
  // move it.
  void NoteVersion() const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = false;  // true once placed in a scene under active parents
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  // Next to the children: a change walks down through these two alone.
  uint64_t transformVersion_ = 1;
  // The current version was noted. Noted objects have noted parents; a change moves the
  // versions of noted objects below it only: an unnoted one has moved since it was last noted,
  // so a change above need not visit it or what lies below it.
  mutable bool versionNoted_ = false;
  std::vector<std::shared_ptr<Component>> components_;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  // World placement as of transform version `worldVersion_` (0: never computed).
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable glm::vec3 worldScale_{1.0f};
  mutable uint64_t worldVersion_ = 0;
  bool tornDown_ = false;   // its destroy hooks ran; it leaves the tree with its batch
  bool unlinking_ = false;  // being taken out of its parent's children this moment
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

// Weak references as scene fields: "#id" names an object of the same file; for a component
// type, that object's component of the type. Copies re-point references into the copied subtree.
template <class T>
struct FieldTraits<Ref<T>> {
  static void Read(Ref<T>& f, const FieldValue& v, LoadContext& ctx) {
    if (v.IsNull()) {
      f.Reset();
      return;
    }
    if (!v.IsString() || v.String().rfind('#', 0) != 0)
      throw ContentError("expected an object reference \"#id\"");
    const std::string id = v.String().substr(1);
    GameObject* obj = ctx.FindObject(id);
    if (!obj) throw ContentError("no object with id \"" + id + "\"");
    if constexpr (std::is_same_v<T, GameObject>) {
      f.Reset(obj);
    } else {
      T* c = obj->GetComponent<T>();
      if (!c) throw ContentError("object \"" + id + "\" has no component of the referenced type");
      f.Reset(c);
    }
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, CopyContext& ctx) {
    T* target = src.Get();
    if (!target) {
      dst.Reset();
      return;
    }
    dst.Reset(dynamic_cast<T*>(ctx.Remap(target)));
  }
};

}  // namespace ink
