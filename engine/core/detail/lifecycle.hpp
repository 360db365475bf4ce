#pragma once
// The inside of the engine, for engine/core only: the one place that changes which parent and
// scene an object belongs to, and the bookkeeping of hooks around it (hook lists, activation,
// first-active calls, frame routines, destruction).
//
// Every walk over the tree holds weak references or list indices while hooks run, so a hook may
// add, remove, destroy, activate or deactivate any object or component.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/detail/hook_list.hpp"
#include "engine/core/detail/routine_scheduler.hpp"
#include "engine/core/ref.hpp"

namespace ink {
class Component;
struct ComponentType;
class GameObject;
class Object;
class Scene;
struct TimeState;
}  // namespace ink

namespace ink::detail {

enum HookIndex { kUpdateHooks, kLateUpdateHooks, kFixedUpdateHooks, kHookKinds };

class Lifecycle {
 public:
  Lifecycle(const TimeState& time, const long long& physicsSteps);
  ~Lifecycle();
  Lifecycle(const Lifecycle&) = delete;
  Lifecycle& operator=(const Lifecycle&) = delete;

  // The lifecycle of the engine that made the scene.
  static Lifecycle& Of(const Scene& scene);

  // --- membership ---
  // Places a detached tree under `parent` (or among the roots of `scene`), then runs the created
  // and active hooks of every root, in order, after all of them are in place.
  void Place(const std::vector<std::shared_ptr<GameObject>>& roots, Scene& scene,
             GameObject* parent);
  // Moves an object under `parent` (nullptr: to the roots of its scene); the moved subtree
  // belongs to the new parent's scene. False (with a warning) when the move is not allowed.
  // Runs no hooks: the caller places the object, then applies its activation.
  static bool Reparent(GameObject& object, GameObject* parent);
  // Moves the root of an object to the roots of `scene`.
  void MoveRootTo(GameObject& object, Scene& scene);
  // Adds a component to an object; in a scene it is registered and, when active, activated.
  static void Attach(GameObject& object, std::shared_ptr<Component> c, const ComponentType& type);

  // --- activation ---
  // Recomputes active-in-hierarchy below the object and runs the hooks that follow.
  void ApplyActivation(GameObject& object);
  void SetEnabled(Component& c, bool enabled);

  // --- per-frame ---
  void RunStarts();
  void CallHooks(HookIndex hooks, void (*call)(Component&));
  RoutineScheduler& Routines() { return routines_; }
  void StopRoutinesOf(Component& c);

  // --- destruction ---
  // Destroys at the end of this frame, or after `delaySeconds` of game time.
  void Destroy(Object* target, float delaySeconds);
  // Runs the destruction that is due (end of frame).
  void RunDestruction();
  // Destroys at once, running the disable and destroy hooks.
  void DestroyNow(Object* target);
  // Destroys every root of a scene (the scene is going away).
  void DestroyRoots(Scene& scene);

 private:
  static void Refresh(GameObject& object, std::vector<Ref<Component>>& becameActive,
                      std::vector<Ref<Component>>& becameInactive,
                      std::vector<Ref<GameObject>>& deactivated);
  static void Relink(GameObject& object, GameObject* parent, Scene* scene);
  static void Register(GameObject& root, Scene* scene);
  void ComponentAdded(Component& c);
  void Activate(Component& c);
  void Deactivate(Component& c);
  void ForgetHooks(Component& c);
  void TearDown(Component& c);
  void TearDownTree(GameObject& root);
  void DestroyObject(GameObject& object);
  void DestroyComponent(Component& c);
  void FlushLeaving();

  const TimeState& time_;
  RoutineScheduler routines_;
  HookList<Component> hooks_[kHookKinds];
  std::vector<Ref<Component>> pendingStarts_;

  std::vector<Ref<Object>> destroyQueue_;
  struct Delayed {
    double time = 0.0;
    Ref<Object> target;
  };
  std::vector<Delayed> delayed_;
  // Objects whose hooks have run, leaving the tree together when the outermost destruction ends
  // (one pass over each parent's children however many leave it).
  std::vector<std::shared_ptr<GameObject>> leaving_;
  int destroyDepth_ = 0;
  // Components attached and objects placed or moved in scenes: when unchanged across hooks,
  // they added nothing that still needs tearing down.
  uint64_t treeEdits_ = 0;
  uint64_t editsWhenLeaving_ = 0;
  using ComponentRefs = std::vector<Ref<Component>>;
  std::vector<std::unique_ptr<ComponentRefs>> scratch_;
  size_t scratchDepth_ = 0;
};

}  // namespace ink::detail
