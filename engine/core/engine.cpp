#include "engine/core/engine.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/log.hpp"

namespace ink {
namespace {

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

}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight) {
  time_.deltaTime = config.deltaTime;
  time_.fixedDeltaTime = config.fixedDeltaTime;
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
  scene_ = std::make_unique<Scene>(*this, "Untitled");
}

Engine::~Engine() {
  scene_.reset();
  persistent_.reset();
  systems_.Clear();
  for (auto& r : routines_) {
    if (r->handle) r->handle.destroy();
  }
}

ContentProvider& Engine::Content() {
  assert(content_ && "no content folder was given to the engine");
  return *content_;
}

void Engine::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

Scene& Engine::ResetScene(std::string name) {
  scene_.reset();
  scene_ = std::make_unique<Scene>(*this, std::move(name));
  return *scene_;
}

void Engine::LoadSceneNow(const std::string& name) {
  ResetScene(name);
  Content().LoadScene(*scene_, name);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->Root();
  if (root->scene_ == persistent_.get()) return;
  std::shared_ptr<GameObject> keep = std::static_pointer_cast<GameObject>(root->shared_from_this());
  if (root->scene_) root->scene_->RemoveRoot(root);
  persistent_->roots_.push_back(keep);
  root->ForEachInHierarchy([&](GameObject& o) { o.scene_ = persistent_.get(); });
}

// --- frame ---

template <class Fn>
void Engine::ForEachSystem(Fn&& fn) {
  systems_.ForEach(fn);
  persistent_->ForEachSystem(fn);
  scene_->ForEachSystem(fn);
}

void Engine::Frame(float deltaTime) {
  const float dt = deltaTime > 0 ? deltaTime : config_.deltaTime;
  time_.deltaTime = dt;
  ++time_.frameCount;

  RunStarts();                                               // 1
  RunPhysicsSteps(dt);                                       // 2
  input_.Sample(time_.frameCount - 1);                       // 3
  CallHooks(updateList_, [](Component& c) { c.Update(); });  // 4
  ResumeRoutines(WaitKind::NextFrame);                       // 5
  ForEachSystem([dt](System& s) { s.AfterUpdate(dt); });
  ForEachSystem([dt](System& s) { s.Tweens(dt); });            // 6
  ForEachSystem([dt](System& s) { s.Animate(dt); });           // 7
  CallHooks(lateList_, [](Component& c) { c.LateUpdate(); });  // 8
  ForEachSystem([](System& s) { s.Render(); });                // 9
  ResumeRoutines(WaitKind::EndOfFrame);                        // 10
  RunDestruction();                                            // 11
  if (!pendingScene_.empty()) {
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
  }
  if (hooksDirty_) CompactHookLists();
  time_.time += dt;
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void Engine::RunStarts() {
  std::vector<Ref<Component>> starts;
  starts.swap(pendingStarts_);
  for (auto& ref : starts) {
    Component* c = ref.Get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || c->IsDestroying()) continue;
    if (!c->IsActiveAndEnabled()) continue;  // queued again when it becomes active
    c->started_ = true;
    c->Start();
  }
}

void Engine::RunPhysicsSteps(float dt) {
  const float step = time_.fixedDeltaTime;
  physicsAccumulator_ += dt;
  int steps = 0;
  while (physicsAccumulator_ + kTimeEpsilon >= step) {
    if (steps == time_.maxPhysicsStepsPerFrame) {
      physicsAccumulator_ = 0;  // the frame ran long: drop the steps we cannot catch up
      break;
    }
    time_.fixedTime += step;
    CallHooks(fixedList_, [](Component& c) { c.FixedUpdate(); });
    ResumeRoutines(WaitKind::PhysicsStep);
    ForEachSystem([step](System& s) { s.FixedStep(step); });
    physicsAccumulator_ -= step;
    ++physicsSteps_;
    ++steps;
  }
}

void Engine::CallHooks(std::vector<Component*>& list, void (*call)(Component&)) {
  // Components added during the walk wait for the next frame; removed ones are nulled.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
    call(*c);
  }
}

// --- components ---

void Engine::OnComponentAdded(Component* c) {
  EventBinder binder(c);
  c->VisitFields(binder);
  // Searching the lists for c would make adding n components cost n squared (a pool of
  // thousands of copies); the component remembers that it is listed instead.
  if (c->inHookLists_) return;
  c->inHookLists_ = true;
  const uint32_t hooks = c->type_->hooks;
  if (hooks & kHookUpdate) updateList_.push_back(c);
  if (hooks & kHookLateUpdate) lateList_.push_back(c);
  if (hooks & kHookFixedUpdate) fixedList_.push_back(c);
  if (hooks & kHookAnimatorIK) ikList_.push_back(c);
}

void Engine::Activate(Component* c) {
  if (c->IsDestroying() || !c->owner_->activeInHierarchy_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (!c->enabled_ || !c->owner_->activeInHierarchy_ || c->IsDestroying()) return;
  if (!c->enableCalled_) {
    c->enableCalled_ = true;
    c->OnEnable();
  }
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
  }
}

void Engine::Deactivate(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

void Engine::ForgetHooks(Component* c) {
  c->inHookLists_ = false;
  for (auto* list : {&updateList_, &lateList_, &fixedList_, &ikList_}) {
    for (auto& entry : *list) {
      if (entry == c) {
        entry = nullptr;
        hooksDirty_ = true;
      }
    }
  }
}

void Engine::CompactHookLists() {
  for (auto* list : {&updateList_, &lateList_, &fixedList_, &ikList_}) std::erase(*list, nullptr);
  hooksDirty_ = false;
}

// --- routines ---

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  auto handle = routine.Release();
  auto state = std::make_shared<RoutineState>();
  state->handle = handle;
  state->owner = owner;
  state->engine = this;
  state->order = nextRoutineOrder_++;
  handle.promise().state = state.get();
  routines_.push_back(state);
  state->running = true;
  handle.resume();
  state->running = false;
  if (handle.done() || state->stopped) {
    handle.destroy();
    state->handle = {};
    state->finished = true;
  }
  return RoutineHandle(state);
}

void Engine::SuspendRoutine(RoutineState* state, WaitKind kind, double seconds) {
  state->wait = kind;
  state->waitFrame = time_.frameCount;
  state->waitStep = physicsSteps_;
  state->until = time_.time + seconds;
}

void Engine::StopRoutine(RoutineHandle& handle) {
  auto state = handle.State();
  handle.Reset();
  if (!state || state->finished) return;
  state->stopped = true;
  if (!state->running && state->handle) {
    state->handle.destroy();
    state->handle = {};
    state->finished = true;
  }
}

void Engine::StopRoutinesOf(const Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto state = routines_[i];
    if (state->owner != owner || state->finished) continue;
    RoutineHandle h(state);
    StopRoutine(h);
  }
}

void Engine::ResumeRoutines(WaitKind kind) {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<RoutineState> state = routines_[i];
    if (state->finished || state->stopped) continue;
    bool due = false;
    switch (kind) {
      case WaitKind::NextFrame:
        due = state->waitFrame < time_.frameCount &&
              (state->wait == WaitKind::NextFrame ||
               (state->wait == WaitKind::Seconds && time_.time + kTimeEpsilon >= state->until));
        break;
      case WaitKind::EndOfFrame:
        due = state->wait == WaitKind::EndOfFrame;
        break;
      case WaitKind::PhysicsStep:
        due = state->wait == WaitKind::PhysicsStep && state->waitStep <= physicsSteps_;
        break;
      default:
        break;
    }
    if (!due) continue;
    state->wait = WaitKind::None;
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->handle.done() || state->stopped) {
      state->handle.destroy();
      state->handle = {};
      state->finished = true;
    }
  }
  std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

// --- destruction ---

void Engine::Destroy(Object* target, float delaySeconds) {
  if (!target || target->destroying_) return;
  if (delaySeconds > 0) {
    delayed_.push_back({time_.time + delaySeconds, Ref<Object>(target)});
    return;
  }
  target->destroying_ = true;
  destroyQueue_.emplace_back(target);
}

void Engine::RunDestruction() {
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (!it->target) {
      it = delayed_.erase(it);
    } else if (time_.time + kTimeEpsilon >= it->time) {
      destroyQueue_.push_back(it->target);
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  // OnDestroy hooks may destroy more: keep going until nothing is queued.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    for (auto& ref : batch)
      if (Object* o = ref.Get()) DestroyNow(o);
  }
}

void Engine::DestroyImmediate(Object* target) {
  if (target) DestroyNow(target);
}

void Engine::CollectForDestroy(GameObject& object, std::vector<Component*>& out) {
  object.destroying_ = true;
  for (auto& c : object.components_) out.push_back(c.get());
  for (auto& child : object.children_) CollectForDestroy(*child, out);
}

void Engine::TearDown(Component* c) {
  c->destroying_ = true;
  StopRoutinesOf(c);
  ForgetHooks(c);
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
}

void Engine::DestroyNow(Object* target) {
  // Keep the target alive while its hooks run.
  std::shared_ptr<Object> keep = target->shared_from_this();
  if (auto* object = dynamic_cast<GameObject*>(target)) {
    std::vector<Component*> components;
    CollectForDestroy(*object, components);
    for (Component* c : components) TearDown(c);
    if (GameObject* parent = object->parent_) {
      std::erase_if(parent->children_, [object](const auto& ch) { return ch.get() == object; });
      object->parent_ = nullptr;
    } else if (object->scene_) {
      object->scene_->RemoveRoot(object);
    }
    object->ForEachInHierarchy([](GameObject& o) {
      o.activeInHierarchy_ = false;
      o.scene_ = nullptr;
    });
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    TearDown(c);
    auto& list = c->owner_->components_;
    std::erase_if(list, [c](const auto& p) { return p.get() == c; });
  }
}

}  // namespace ink
