#pragma once
// Components: the behaviours attached to scene objects. Hooks are opt-in: the engine calls a
// per-frame hook only for classes that override it, so a component without one costs nothing
// per frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/fields.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace ink {

class GameObject;
class Scene;
class Engine;
class Random;
struct TimeState;
struct Collision;
class Collider;
class Component;

// Which hooks a component class overrides.
enum HookBits : uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
  kHookAnimatorIK = 1u << 3,
};

// What the engine knows about a component class.
struct ComponentType {
  std::string name;  // as content names it; the C++ name when never registered
  std::type_index type;
  std::function<std::shared_ptr<Component>()> create;
  uint32_t hooks = 0;
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Scene& scene() const;
  Engine& engine() const;
  const ComponentType& Type() const { return *type_; }

  // Disabled components get no per-frame, physics or contact calls (the object stays active).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a frame routine owned by this component; its first pass runs inside this call.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  const TimeState& Time() const;
  Random& Rand() const;

  // Scene fields, in declaration order (see fields.hpp).
  virtual void VisitFields(FieldVisitor&) {}

  // Lifecycle hooks, called by the engine.
  virtual void Awake() {}        // created: first time the object is active in the hierarchy
  virtual void Start() {}        // first active: before its first per-frame call
  virtual void OnEnable() {}     // each time it becomes active and enabled
  virtual void OnDisable() {}    // each time it stops being active and enabled
  virtual void Update() {}       // every frame
  virtual void LateUpdate() {}   // every frame, after all other per-frame work
  virtual void FixedUpdate() {}  // every physics step
  virtual void OnAnimatorIK(int /*layer*/) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;
  friend class TreeBuilder;
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool inHookLists_ = false;  // listed for its per-frame hooks (a flag, not a search of the lists)
};

// The per-class description, made on first use.
template <class T>
ComponentType& ComponentTypeOf() {
  static ComponentType type = [] {
    uint32_t hooks = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
      hooks |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Component::*)(int)>)
      hooks |= kHookAnimatorIK;
    std::function<std::shared_ptr<Component>()> create;
    if constexpr (std::is_default_constructible_v<T>) create = [] { return std::make_shared<T>(); };
    return ComponentType{typeid(T).name(), typeid(T), std::move(create), hooks};
  }();
  return type;
}

}  // namespace ink
