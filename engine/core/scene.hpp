#pragma once
// A scene owns its root objects and its scene-level systems (physics world, navigation,
// renderer). Systems are destroyed after the objects, in reverse order of creation.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/system_set.hpp"

namespace ink {

class Engine;
namespace detail {
class Lifecycle;
}

// A copy of an object that belongs to no scene yet (fields copied, references re-pointed).
std::shared_ptr<GameObject> CloneDetached(const GameObject& original);

class Scene {
 public:
  // Scenes are made by the engine.
  Scene(Engine& engine, detail::Lifecycle& life, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return engine_; }

  // A new empty object, active, at the origin (under `parent` when given).
  GameObject* CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);
  // Copies an object (a template's root or a scene object) into this scene: public and scene
  // fields copied, references inside the copied subtree re-pointed. Without a parent the copy
  // keeps the original's own placement.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr) {
    return Instantiate(prefab.Root(), parent);
  }
  GameObject* Instantiate(const GameObject& original, const glm::vec3& position,
                          const glm::quat& rotation, GameObject* parent = nullptr);

  // Destroys at the end of this frame, or after `delaySeconds` of game time.
  void Destroy(Object* target, float delaySeconds = 0.0f);

  const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }
  // First root object with that name (or path "a/b"), nullptr when none.
  GameObject* Find(std::string_view path) const;

  // Every active and enabled component of type T, in hierarchy order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& root : roots_) {
      root->CollectInChildren(includeInactive, [&](Component* c) {
        auto* t = dynamic_cast<T*>(c);
        if (t && (includeInactive || t->Enabled())) out.push_back(t);
      });
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType() const {
    auto all = FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
  }

  // The scene's system of type T, created on first use with T(Scene&).
  template <class T>
  T& GetSystem() {
    return systems_.template Get<T>(*this);
  }
  template <class T>
  T* FindSystem() const {
    return systems_.template Find<T>();
  }

  // Places a detached tree as a root (or under `parent`) and runs its created / active hooks.
  GameObject* Adopt(std::shared_ptr<GameObject> root, GameObject* parent);
  // Places several detached roots, then runs all their created hooks in hierarchy order (a
  // scene load: every object is in place before the first hook runs).
  void AdoptAll(const std::vector<std::shared_ptr<GameObject>>& roots);

 private:
  // Which objects are roots changes only there.
  friend class detail::Lifecycle;
  friend class Engine;  // runs the scene's systems in its frame phases

  Engine& engine_;
  detail::Lifecycle& life_;
  std::string name_;
  SystemSet<Scene> systems_;
  std::vector<std::shared_ptr<GameObject>> roots_;  // after systems: objects go first
};

}  // namespace ink
