#include "engine/core/engine.hpp"

#include <algorithm>
#include <cassert>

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
  life_ = std::make_unique<detail::Lifecycle>(time_, physicsSteps_);
  persistent_ = std::make_unique<Scene>(*this, *life_, "DontDestroyOnLoad");
  scene_ = std::make_unique<Scene>(*this, *life_, "Untitled");
}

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

void Engine::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

Scene& Engine::ResetScene(std::string name) {
  scene_.reset();
  scene_ = std::make_unique<Scene>(*this, *life_, std::move(name));
  return *scene_;
}

void Engine::LoadSceneNow(const std::string& name) {
  ResetScene(name);
  Content().LoadScene(*scene_, name);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (object) life_->MoveRootTo(*object, *persistent_);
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
  CallHooks(kHookUpdate, [](Component& c) { c.Update(); });  // 4
  ResumeRoutines(WaitKind::NextFrame);                       // 5
  ForEachSystem([dt](System& s) { s.AfterUpdate(dt); });
  ForEachSystem([dt](System& s) { s.Tweens(dt); });                  // 6
  ForEachSystem([dt](System& s) { s.Animate(dt); });                 // 7
  CallHooks(kHookLateUpdate, [](Component& c) { c.LateUpdate(); });  // 8
  ForEachSystem([](System& s) { s.Render(); });                      // 9
  ResumeRoutines(WaitKind::EndOfFrame);                              // 10
  RunDestruction();                                                  // 11
  if (!pendingScene_.empty()) {
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
  }
  time_.time += dt;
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
  while (physicsAccumulator_ + kTimeEpsilon >= step) {
    if (steps == time_.maxPhysicsStepsPerFrame) {
      physicsAccumulator_ = 0;  // the frame ran long: drop the steps we cannot catch up
      break;
    }
    time_.fixedTime += step;
    CallHooks(kHookFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    ResumeRoutines(WaitKind::PhysicsStep);
    ForEachSystem([step](System& s) { s.FixedStep(step); });
    physicsAccumulator_ -= step;
    ++physicsSteps_;
    ++steps;
  }
}

void Engine::CallHooks(HookBits hook, void (*call)(Component&)) {
  switch (hook) {
    case kHookUpdate:
      return life_->CallHooks(detail::kUpdateHooks, call);
    case kHookLateUpdate:
      return life_->CallHooks(detail::kLateUpdateHooks, call);
    case kHookFixedUpdate:
      return life_->CallHooks(detail::kFixedUpdateHooks, call);
    case kHookAnimatorIK:
      return life_->CallHooks(detail::kAnimatorIKHooks, call);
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
