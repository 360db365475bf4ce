/*
 * Carries objects and components through their whole life: linking into a tree and scene,
 * activation, first-active and per-frame hooks, and destruction. Tree changes go through Relink,
 * which registers a tree entering a scene; Refresh then recomputes the active flags and collects
 * what changed, and only after that do Activate and Deactivate run hooks. Destruction has two
 * stages: TearDownTree runs the last hooks while the objects are still linked, then FlushLeaving
 * unlinks them together once destroyDepth_ is back at zero. The counter treeEdits_ tells both
 * stages whether a hook added something that still needs tearing down.
 */
#include "engine/core/detail/lifecycle.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"

namespace ink::detail {
namespace {

// Slack for comparing summed times: a clock that lands a rounding error below the due time still
// counts as having reached it.
constexpr double kTimeEpsilon = 1e-7;

// Gives every event field its name and owner, so the trace can name it.
class EventBinder final : public FieldVisitor {
 public:
  explicit EventBinder(const Object* owner) : owner_(owner) {}
  void Visit(const char* name, void* field, const FieldOps& ops) override {
    if (ops.bind) ops.bind(field, name, owner_);
  }

 private:
  const Object* owner_;
};

// Visits the parent before its children. The child list is walked by index and its size read again
// each time, so a child appended during the walk is visited too.
template <class Fn>
void ForEachObject(GameObject& root, Fn&& fn) {
  fn(root);
  const auto& children = root.Children();
  for (size_t i = 0; i < children.size(); ++i) ForEachObject(*children[i], fn);
}

}  // namespace

Lifecycle::Lifecycle(const TimeState& time, const long long& physicsSteps)
    : time_(time), routines_(time, physicsSteps) {}

Lifecycle::~Lifecycle() = default;

Lifecycle& Lifecycle::Of(const Scene& scene) {
  return scene.life_;
}

// --- membership ---

void Lifecycle::Place(const std::vector<std::shared_ptr<GameObject>>& roots, Scene& scene,
                      GameObject* parent) {
  if (parent && parent->tornDown_) {
    log::Warning("\"{}\" is destroyed: new objects go to the roots of scene \"{}\"", parent->Name(),
                 scene.Name());
    parent = nullptr;
  }
  std::vector<GameObject*> placed;
  placed.reserve(roots.size());
  for (const auto& root : roots) {
    placed.push_back(root.get());
    Relink(*root, parent, &scene);
  }
  // Every root is in place before the first created hook runs.
  std::vector<Ref<Component>> on, off;
  std::vector<Ref<GameObject>> deactivated;
  for (GameObject* root : placed) Refresh(*root, on, off, deactivated);
  for (auto& ref : on)
    if (Component* c = ref.Get()) Activate(*c);
}

bool Lifecycle::Reparent(GameObject& object, GameObject* parent) {
  Scene* const to = parent ? parent->scene_ : object.scene_;
  if (object.tornDown_ || (parent && parent->tornDown_)) {
    log::Warning("\"{}\" cannot move: it or its new parent is destroyed", object.Name());
    return false;
  }
  // Registration only handles entering a scene. Moving into a stored tree would leave the
  // components in the hook lists while their objects belong to no scene.
  if (parent && !to && object.scene_) {
    log::Warning("\"{}\" cannot move from a scene into the stored object \"{}\"", object.Name(),
                 parent->Name());
    return false;
  }
  // With no scene, the parent's child list may hold the only shared reference. Unlinking would
  // then free the object, so another owner has to exist before it may leave.
  if (!parent && !object.scene_ && object.weak_from_this().use_count() <= 1) {
    log::Warning("\"{}\" belongs to no scene: it cannot leave its parent for nothing",
                 object.Name());
    return false;
  }
  Relink(object, parent, to);
  return true;
}

void Lifecycle::MoveRootTo(GameObject& object, Scene& scene) {
  GameObject* root = object.Root();
  if (root->scene_ == &scene || root->tornDown_) return;
  // The whole tree moves, not just the object asked for, because a child cannot be in another
  // scene than its parent.
  Relink(*root, nullptr, &scene);
  ApplyActivation(*root);
}

// Unlinks the object from its old list, links it to the new one and registers it if its scene
// changes. When a parent is given, the parent's scene counts and the `scene` argument is not used.
// Active flags are left alone, so a Refresh has to follow.
void Lifecycle::Relink(GameObject& object, GameObject* parent, Scene* scene) {
  // Taken before the erase below, which may drop the last other owner and free the object in the
  // middle of the move.
  std::shared_ptr<GameObject> self =
      std::static_pointer_cast<GameObject>(object.shared_from_this());
  auto erase = [&](std::vector<std::shared_ptr<GameObject>>& list) {
    std::erase_if(list, [&](const auto& o) { return o.get() == &object; });
  };
  if (object.parent_)
    erase(object.parent_->children_);
  else if (object.scene_)
    erase(object.scene_->roots_);
  object.parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(self));
  else if (scene)
    scene->roots_.push_back(std::move(self));
  Scene* const to = parent ? parent->scene_ : scene;
  if (to) ++Of(*to).treeEdits_;
  if (to != object.scene_) Register(object, to);
}

void Lifecycle::Register(GameObject& root, Scene* scene) {
  // Read before the walk overwrites scene_. Only a tree coming from no scene gets hook entries;
  // one moving between scenes already has them in the lifecycle, and adding them again would call
  // its hooks twice.
  Lifecycle* life = root.scene_ == nullptr && scene ? &Of(*scene) : nullptr;
  ForEachObject(root, [&](GameObject& o) {
    o.scene_ = scene;
    ++o.transformVersion_;
    if (life)
      for (auto& c : o.components_) life->ComponentAdded(*c);
  });
}

// Owner and type are set first because ComponentAdded reads the type's hook bits. On an object
// outside a scene the component is only stored: Register adds its hooks when the tree enters one.
void Lifecycle::Attach(GameObject& object, std::shared_ptr<Component> c,
                       const ComponentType& type) {
  Component& raw = *c;
  raw.owner_ = &object;
  raw.type_ = &type;
  object.components_.push_back(std::move(c));
  if (!object.scene_) return;
  Lifecycle& life = Of(*object.scene_);
  ++life.treeEdits_;
  life.ComponentAdded(raw);
  if (object.activeInHierarchy_) life.Activate(raw);
}

void Lifecycle::ComponentAdded(Component& c) {
  EventBinder binder(&c);
  c.VisitFields(binder);
  const uint32_t hooks = c.type_->hooks;
  // The order must match HookIndex, since k picks both the bit and the list. A type with the
  // update and fixed-update bits goes into lists 0 and 2, and each slot is kept in the component
  // for ForgetHooks.
  const uint32_t bits[kHookKinds] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
  for (int k = 0; k < kHookKinds; ++k)
    if (hooks & bits[k]) hooks_[k].Add(&c, c.hookSlots_[k]);
}

void Lifecycle::ForgetHooks(Component& c) {
  for (int k = 0; k < kHookKinds; ++k) hooks_[k].Remove(c.hookSlots_[k]);
}

// --- activation ---

void Lifecycle::ApplyActivation(GameObject& object) {
  std::vector<Ref<Component>> on, off;
  std::vector<Ref<GameObject>> deactivated;
  // All flags below the object are final before the first hook runs, so a hook never sees a
  // half-updated tree. Disable hooks come first, then the routine stops, then the enable hooks.
  Refresh(object, on, off, deactivated);
  for (auto& ref : off)
    if (Component* c = ref.Get()) Deactivate(*c);
  // Deactivation ends the frame routines of the objects' components for good.
  for (auto& ref : deactivated) {
    GameObject* o = ref.Get();
    // A disable hook may have switched the object on again; its routines then go on.
    if (!o || o->activeInHierarchy_) continue;
    std::vector<Ref<Component>> components(o->components_.begin(), o->components_.end());
    for (auto& c : components)
      if (c) StopRoutinesOf(*c);
  }
  for (auto& ref : on)
    if (Component* c = ref.Get()) Activate(*c);
}

// Goes parent first, because each child reads the flag its parent has just been given. Only real
// changes are listed: switching off a parent whose child was already off by itself lists the
// parent's components and not the child's.
void Lifecycle::Refresh(GameObject& object, std::vector<Ref<Component>>& becameActive,
                        std::vector<Ref<Component>>& becameInactive,
                        std::vector<Ref<GameObject>>& deactivated) {
  const bool now =
      object.scene_ && object.active_ && (!object.parent_ || object.parent_->activeInHierarchy_);
  if (now != object.activeInHierarchy_) {
    object.activeInHierarchy_ = now;
    auto& list = now ? becameActive : becameInactive;
    for (auto& c : object.components_) list.emplace_back(c.get());
    if (!now) deactivated.emplace_back(&object);
  }
  for (auto& child : object.children_) Refresh(*child, becameActive, becameInactive, deactivated);
}

// Does not write enabled_ itself: Activate and Deactivate read it, so it must hold the new value
// before this call.
void Lifecycle::SetEnabled(Component& c, bool enabled) {
  if (enabled)
    Activate(c);
  else
    Deactivate(c);
}

void Lifecycle::Activate(Component& c) {
  if (c.IsDestroying() || !c.owner_->activeInHierarchy_) return;
  // The hooks may destroy the component or its object: both stay readable until this returns.
  std::shared_ptr<Object> keep = c.shared_from_this();
  std::shared_ptr<Object> keepOwner = c.owner_->shared_from_this();
  // A disabled component on an active object still gets its created hook, once. The flag is set
  // before the call, so a hook that leads back here for the same component does not run it again.
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // The created hook may have changed anything.
  if (!c.enabled_ || !c.owner_->activeInHierarchy_ || c.IsDestroying()) return;
  if (!c.enableCalled_) {
    c.enableCalled_ = true;
    c.OnEnable();
  }
  // Switching a component off and on before the next RunStarts leaves one entry, not two. OnEnable
  // may also have disabled it again; RunStarts checks that before calling Start.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
  }
}

// Pairs OnDisable with an earlier OnEnable: without enableCalled_ there is nothing to undo, and
// clearing it before the hook keeps a later TearDown from running OnDisable twice.
void Lifecycle::Deactivate(Component& c) {
  // A hook earlier in the same walk may have made it active again.
  if (!c.enableCalled_ || c.IsActiveAndEnabled()) return;
  c.enableCalled_ = false;
  c.OnDisable();
}

// --- per-frame ---

void Lifecycle::RunStarts() {
  std::vector<Ref<Component>> starts;
  // Components activated by a Start hook go into the emptied list and wait for the next call, so
  // this loop ends.
  starts.swap(pendingStarts_);
  for (auto& ref : starts) {
    Component* c = ref.Get();
    if (!c) continue;
    // Cleared before the checks, so that a component skipped as inactive can be queued again by
    // Activate.
    c->startQueued_ = false;
    if (c->started_ || c->IsDestroying()) continue;
    if (!c->IsActiveAndEnabled()) continue;  // queued again when it becomes active
    c->started_ = true;
    c->Start();
  }
}

// Components that have not had Start are passed over. One activated by an Update hook in frame 5
// is started at the top of frame 6 and gets its first Update there.
void Lifecycle::CallHooks(HookIndex hooks, void (*call)(Component&)) {
  hooks_[hooks].ForEach([call](Component& c) {
    if (!c.started_ || !c.enabled_ || !c.owner_->activeInHierarchy_) return;
    call(c);
  });
}

void Lifecycle::StopRoutinesOf(Component& c) {
  // StopAllOf searches the routines of all components, so those that never started one skip it.
  if (c.routinesStarted_) routines_.StopAllOf(&c);
}

// --- destruction ---

void Lifecycle::Destroy(Object* target, float delaySeconds) {
  if (!target || target->destroying_) return;
  // A delayed target is not marked as destroying: it works on until its time, and a call without
  // delay can still destroy it earlier. Its weak reference is then empty and RunDestruction drops
  // the entry.
  if (delaySeconds > 0) {
    delayed_.push_back({time_.time + delaySeconds, Ref<Object>(target)});
    return;
  }
  target->destroying_ = true;
  destroyQueue_.emplace_back(target);
}

void Lifecycle::RunDestruction() {
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (!it->target) {
      // With a delay of 0.5 given at time 2.0, the entry is due at 2.5 and goes at the end of the
      // first frame whose time has reached that.
      it = delayed_.erase(it);
    } else if (time_.time + kTimeEpsilon >= it->time) {
      destroyQueue_.push_back(it->target);
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  // Keeps the FlushLeaving calls inside DestroyNow from doing anything, so the objects of all
  // batches leave the tree in the one flush below.
  ++destroyDepth_;
  // Destroy hooks may destroy more: keep going until nothing is queued.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    for (auto& ref : batch)
      if (Object* o = ref.Get()) DestroyNow(o);
  }
  --destroyDepth_;
  FlushLeaving();
}

void Lifecycle::DestroyRoots(Scene& scene) {
  ++destroyDepth_;
  std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
  for (auto& root : roots)
    if (root) DestroyObject(*root);
  --destroyDepth_;
  // The scene goes now, even when a destroy hook of an outer destruction asked for it.
  const int outer = std::exchange(destroyDepth_, 0);
  FlushLeaving();
  destroyDepth_ = outer;
  // What is left was torn down and is held by that outer destruction: it leaves with the scene.
  for (auto& root : scene.roots_) {
    root->unlinking_ = true;
    ForEachObject(*root, [](GameObject& o) { o.scene_ = nullptr; });
  }
  scene.roots_.clear();
}

void Lifecycle::DestroyNow(Object* target) {
  if (!target) return;
  if (auto* object = dynamic_cast<GameObject*>(target)) {
    // If a destroy hook of A calls DestroyNow on B, the depth goes 1, 2, 1 and B only waits in
    // leaving_. When A's own call brings it to 0, both are unlinked together.
    ++destroyDepth_;
    DestroyObject(*object);
    --destroyDepth_;
    FlushLeaving();
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    DestroyComponent(*c);
  }
}

// Routines stop and the hook lists let go before the last hooks run. OnDisable is called only if
// OnEnable ran, and OnDestroy only if Awake did.
void Lifecycle::TearDown(Component& c) {
  if (c.tornDown_) return;
  c.tornDown_ = true;
  c.destroying_ = true;
  StopRoutinesOf(c);
  ForgetHooks(c);
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
}

void Lifecycle::TearDownTree(GameObject& root) {
  // Hooks may add or remove objects and components below the root, or move objects out: tear
  // down what is still below it until nothing new turns up. The lists are kept per nesting level
  // (a hook may destroy another tree), so that tearing down many objects allocates nothing.
  if (scratch_.size() <= scratchDepth_) scratch_.push_back(std::make_unique<ComponentRefs>());
  // Each level's list has its own allocation, so this reference stays valid when a nested teardown
  // grows scratch_.
  ComponentRefs& pending = *scratch_[scratchDepth_++];
  for (;;) {
    pending.clear();
    ForEachObject(root, [&](GameObject& o) {
      for (auto& c : o.components_)
        if (!c->tornDown_) pending.emplace_back(c.get());
    });
    const uint64_t editsBefore = treeEdits_;
    for (auto& ref : pending) {
      Component* c = ref.Get();
      // A component whose object was moved out from under the root by an earlier hook is spared.
      if (c && !c->tornDown_ && c->owner_->IsChildOf(&root)) TearDown(*c);
    }
    // If a hook attaches a component, the counter goes from 7 to 8, say, and another round
    // collects just the new one. A round that leaves the counter alone is the last.
    if (treeEdits_ == editsBefore) break;
  }
  pending.clear();
  --scratchDepth_;
}

// Runs the hooks and marks the whole tree as torn down, but leaves it linked. The shared reference
// moved into leaving_ keeps the root alive until FlushLeaving unlinks it.
void Lifecycle::DestroyObject(GameObject& object) {
  if (object.tornDown_) return;
  std::shared_ptr<GameObject> keep =
      std::static_pointer_cast<GameObject>(object.shared_from_this());
  object.destroying_ = true;
  TearDownTree(object);
  if (object.tornDown_) return;  // a hook destroyed it first
  ForEachObject(object, [](GameObject& o) {
    o.tornDown_ = true;
    o.destroying_ = true;
    o.activeInHierarchy_ = false;
  });
  // Remembers the count when the first object starts waiting; a different value at the flush means
  // something may have been added below one of them.
  if (leaving_.empty()) editsWhenLeaving_ = treeEdits_;
  leaving_.push_back(std::move(keep));
}

void Lifecycle::FlushLeaving() {
  if (destroyDepth_ > 0) return;
  // Hooks run by the teardown below may destroy more objects. Their own flush returns at once, and
  // the loop here picks them up.
  ++destroyDepth_;
  while (!leaving_.empty()) {
    std::vector<std::shared_ptr<GameObject>> batch;
    batch.swap(leaving_);
    // Hooks of the objects destroyed after these may have added components below them.
    if (treeEdits_ != editsWhenLeaving_)
      for (auto& o : batch) TearDownTree(*o);
    std::vector<std::vector<std::shared_ptr<GameObject>>*> lists;
    for (auto& o : batch) {
      o->unlinking_ = true;
      auto* list = o->parent_ ? &o->parent_->children_ : o->scene_ ? &o->scene_->roots_ : nullptr;
      if (list && (lists.empty() || lists.back() != list)) lists.push_back(list);  // runs of one
    }
    // Equal lists that were not neighbours come together here, so a hundred children of one parent
    // cost one pass over its list instead of a hundred.
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (auto* list : lists) std::erase_if(*list, [](const auto& o) { return o->unlinking_; });
    for (auto& o : batch) {
      // Cleared only now, since parent_ was needed to find the list. The batch still owns the
      // objects, so a parent destroyed along with its child stays valid through these loops.
      o->parent_ = nullptr;
      ForEachObject(*o, [](GameObject& d) { d.scene_ = nullptr; });
    }
  }
  --destroyDepth_;
}

void Lifecycle::DestroyComponent(Component& c) {
  if (c.tornDown_) return;
  // Keep both alive while the hooks run: a hook may destroy the object too.
  std::shared_ptr<Object> keep = c.shared_from_this();
  std::shared_ptr<Object> keepOwner = c.owner_->shared_from_this();
  TearDown(c);
  // Removed after the hooks, so that they still find the component on its object.
  auto& list = c.owner_->components_;
  std::erase_if(list, [&c](const auto& p) { return p.get() == &c; });
}

}  // namespace ink::detail
