/*
 * Drives the frame: it moves the clock, calls component hooks and routines through the lifecycle,
 * and runs systems phase by phase in between. Frame fixes the order, RunPhysicsSteps turns uneven
 * frame times into equal steps, and RunPhase merges the systems of the engine and its two scenes
 * by rank. Destruction and scene loads asked for during a frame wait until its end, so the rest of
 * the frame still works on the old scene.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/core/detail/lifecycle.hpp"
#include "engine/core/log.hpp"

namespace ink {
namespace {

constexpr double kTimeEpsilon = 1e-7;

}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight) {
  time_.deltaTime = config.deltaTime;
  time_.fixedDeltaTime = config.fixedDeltaTime;
  // Keeps references to time_ and physicsSteps_ and is handed to both scenes, so it must exist
  // before them.
  life_ = std::make_unique<detail::Lifecycle>(time_, physicsSteps_);
  persistent_ = std::make_unique<Scene>(*this, *life_, "DontDestroyOnLoad");
  scene_ = std::make_unique<Scene>(*this, *life_, "Untitled");
}

// The scenes go first, while the systems and the lifecycle they were built with still exist.
Engine::~Engine() {
  scene_.reset();
  persistent_.reset();
  systems_.Clear();
  life_.reset();
}

ContentProvider& Engine::Content() {
  assert(content_ && "no content folder was given to the engine");
  return *content_;
}

void Engine::TraceEvent(const std::string& eventName, const Object* owner,
                        const OperationArg& arg) const {
  if (eventTrace_) eventTrace_(eventName, owner);
  if (eventWatchers_->empty()) return;
  // Held for the loop: a watcher may start or stop another's binding (a sound enabling an
  // object), which replaces the list but leaves this one whole.
  const std::shared_ptr<const EventWatchers> watchers = eventWatchers_;
  for (const auto& entry : *watchers) entry.second(eventName, owner, arg);
}

int Engine::WatchEvents(event_trace::Watcher watcher) {
  // The list is copied and replaced, never changed in place, because TraceEvent may be walking the
  // current one.
  auto next = std::make_shared<EventWatchers>(*eventWatchers_);
  next->emplace_back(nextWatcher_, std::move(watcher));
  eventWatchers_ = std::move(next);
  // Ids count up from 1 and are not used again, so removing an old id twice cannot hit another
  // watcher.
  return nextWatcher_++;
}

void Engine::UnwatchEvents(int id) {
  auto next = std::make_shared<EventWatchers>(*eventWatchers_);
  std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
  eventWatchers_ = std::move(next);
}

void Engine::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

Scene& Engine::ResetScene(std::string name) {
  // The old scene is gone before the new one is built, so references to it or its objects must not
  // be kept across this call.
  scene_.reset();
  scene_ = std::make_unique<Scene>(*this, *life_, std::move(name));
  return *scene_;
}

void Engine::LoadSceneNow(const std::string& name) {
  // The empty scene is already the active one while its content loads. If loading throws, the
  // previous scene does not come back.
  ResetScene(name);
  Content().LoadScene(*scene_, name);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (object) life_->MoveRootTo(*object, *persistent_);
}

// --- frame ---

void Engine::Frame(float deltaTime) {
  const float dt = deltaTime > 0 ? deltaTime : config_.deltaTime;
  time_.deltaTime = dt;
  // Counts paused frames too. A routine that began waiting for the next frame in frame 7 resumes
  // in frame 10 if 8 and 9 were paused.
  ++time_.frameCount;
  if (paused_) {
    SampleInput();
    RunPhase(Phase::Render, dt);
    return;
  }

  RunStarts();          // 1
  RunPhysicsSteps(dt);  // 2
  SampleInput();        // 3
  if (paused_) {
    // Paused by this frame's input: the frame stops here and game time with it.
    RunPhase(Phase::Render, dt);
    return;
  }
  CallHooks(kHookUpdate, [](Component& c) { c.Update(); });  // 4
  ResumeRoutines(WaitKind::NextFrame);                       // 5
  RunPhase(Phase::AfterUpdate, dt);
  RunPhase(Phase::Tweens, dt);                                       // 6
  RunPhase(Phase::Animation, dt);                                    // 7
  CallHooks(kHookLateUpdate, [](Component& c) { c.LateUpdate(); });  // 8
  RunPhase(Phase::Particles, dt);                                    // 9
  RunPhase(Phase::Render, dt);                                       // 10
  ResumeRoutines(WaitKind::EndOfFrame);                              // 11
  RunDestruction();                                                  // 12
  if (!pendingScene_.empty()) {
    const std::string name = std::move(pendingScene_);
    // Emptied before the load, so that a load requested while this one runs is kept for the end of
    // the next frame.
    pendingScene_.clear();
    LoadSceneNow(name);
  }
  // Game time moves last, so everything in a frame sees the time at which it began. Paused frames
  // return before this line.
  time_.time += dt;
}

void Engine::RunPhase(Phase phase, float dt) {
  // Walk by (rank, set) rather than by position: a system made during the walk (the graphics
  // device making the scene's renderer) still runs this time when it ranks after the one
  // running, and the scene may be replaced while its systems run.
  long long lastRank = std::numeric_limits<long long>::min();
  int lastSet = -1;
  for (;;) {
    const SystemList* sets[] = {&systems_, &persistent_->systems_, &scene_->systems_};
    System* next = nullptr;
    long long nextRank = std::numeric_limits<long long>::max();
    int nextSet = 0;
    for (int i = 0; i < 3; ++i) {
      for (const SystemList::Ranked& r : sets[i]->InPhase(phase)) {
        const long long rank = r.rank;
        // With rank 100 in sets 0 and 2 and rank 200 in set 1, the order is (100, 0), (100, 2),
        // (200, 1): at equal rank only a later set counts as after the cursor.
        const bool after = rank > lastRank || (rank == lastRank && i > lastSet);
        if (!after) continue;
        if (rank < nextRank) {
          next = r.system;
          nextRank = rank;
          nextSet = i;
        }
        break;  // sorted: the first one after the cursor is this set's candidate
      }
    }
    if (!next) return;
    lastRank = nextRank;
    lastSet = nextSet;
    next->Run(phase, dt);
  }
}

void Engine::SampleInput() {
  // Frame has already counted this frame, so the input gets the number from before that.
  input_.Sample(time_.frameCount - 1);
  const auto listeners = inputListeners_;  // a listener may remove itself
  for (const auto& entry : listeners) entry.second();
}

int Engine::AddInputListener(std::function<void()> listener) {
  inputListeners_.emplace_back(nextInputListener_, std::move(listener));
  return nextInputListener_++;
}

void Engine::RemoveInputListener(int id) {
  std::erase_if(inputListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void Engine::RunStarts() {
  life_->RunStarts();
}

void Engine::RunPhysicsSteps(float dt) {
  const float step = time_.fixedDeltaTime;
  physicsAccumulator_ += dt;
  int steps = 0;
  // With a step of 0.02 and frames of 1/60 s, the first frame runs no step and the next five run
  // one each: 5 steps in 6 frames. The slack keeps a rounding error from putting off the sixth
  // frame's step.
  while (physicsAccumulator_ + kTimeEpsilon >= step) {
    // Tested before the step, so exactly the maximum runs. With a maximum of 5 and 0.2 s to spend
    // at 0.02, five steps run and the other 0.1 s is dropped.
    if (steps == time_.maxPhysicsStepsPerFrame) {
      physicsAccumulator_ = 0;  // the frame ran long: drop the steps we cannot catch up
      break;
    }
    time_.fixedTime += step;
    CallHooks(kHookFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    ResumeRoutines(WaitKind::PhysicsStep);
    RunPhase(Phase::PhysicsStep, step);
    physicsAccumulator_ -= step;
    // Raised after the hooks, routines and systems of the step, which therefore see the number of
    // steps completed before it.
    ++physicsSteps_;
    ++steps;
  }
}

// Translates the hook's bit flag into the index of the lifecycle's list; the two enums have
// different values and cannot be cast into each other.
void Engine::CallHooks(HookBits hook, void (*call)(Component&)) {
  switch (hook) {
    case kHookUpdate:
      return life_->CallHooks(detail::kUpdateHooks, call);
    case kHookLateUpdate:
      return life_->CallHooks(detail::kLateUpdateHooks, call);
    case kHookFixedUpdate:
      return life_->CallHooks(detail::kFixedUpdateHooks, call);
  }
}

void Engine::ResumeRoutines(WaitKind kind) {
  life_->Routines().Resume(kind);
}

size_t Engine::RoutineCount() const {
  return life_->Routines().LiveCount();
}

// --- destruction ---

void Engine::Destroy(Object* target, float delaySeconds) {
  life_->Destroy(target, delaySeconds);
}

void Engine::RunDestruction() {
  life_->RunDestruction();
}

void Engine::DestroyNow(Object* target) {
  life_->DestroyNow(target);
}

}  // namespace ink
