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
namespace detail {
class Lifecycle;
}

// Which hooks a component class overrides.
enum HookBits : uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
};

// What every engine knows about a component class, fixed by the class itself. The name content
// uses for it, and its named operations, belong to each engine's ComponentRegistry.
struct ComponentType {
  std::type_index type;
  std::string className;  // the C++ name, for messages about unregistered classes
  std::function<std::shared_ptr<Component>()> create;
  uint32_t hooks = 0;
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject& GetGameObject() const { return *owner_; }
  Scene& GetScene() const;
  Engine& GetEngine() const;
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
  // Animation phase: the animator of this object calls it once per layer with IK enabled.
  virtual void OnAnimatorIK(int /*layer*/) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnDestroy() {}

 private:
  // Hook bookkeeping changes only there.
  friend class detail::Lifecycle;
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint32_t hookSlots_[4] = {UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};  // per hook list
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool routinesStarted_ = false;  // only then does stopping its routines search for them
  bool tornDown_ = false;         // its destroy hooks ran
};

// "ink::Thrower" rather than the compiler's mangled name.
std::string ReadableClassName(const std::type_info& type);

// The per-class description, made on first use and never changed.
template <class T>
const ComponentType& ComponentTypeOf() {
  static const ComponentType type = [] {
    uint32_t hooks = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
      hooks |= kHookFixedUpdate;
    std::function<std::shared_ptr<Component>()> create;
    if constexpr (std::is_default_constructible_v<T>) create = [] { return std::make_shared<T>(); };
    return ComponentType{typeid(T), ReadableClassName(typeid(T)), std::move(create), hooks};
  }();
  return type;
}

}  // namespace ink
