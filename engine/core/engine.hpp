#pragma once
// The engine: owns the active scene, the objects kept across scene loads, the hook lists, the
// routine scheduler and time. One frame, in this order:
//  1. "first active" (Start) hooks of components that became active since the last frame;
//  2. for each physics step due: FixedUpdate hooks, routines waiting for the step, the
//     simulation step (systems' FixedStep, which report contacts);
//  3. input is sampled;
//  4. Update hooks;
//  5. routines waiting for the next frame or whose seconds are up, in start order; then the
//     systems' AfterUpdate (navigation);
//  6. tweens;
//  7. animation pass (controllers and inverse-kinematics hooks);
//  8. LateUpdate hooks;
//  9. render;
// 10. routines waiting for the end of the frame;
// 11. end-of-frame and delayed destruction, then a requested scene load.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/content_provider.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace ink {

struct EngineConfig {
  float deltaTime = 1.0f / 60.0f;  // fixed frame time of headless runs
  float fixedDeltaTime = 0.02f;
  uint64_t seed = 1;
  int screenWidth = 540;
  int screenHeight = 960;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs one frame with the given time step (the configured one when <= 0).
  void Frame(float deltaTime = 0.0f);
  void RunFrames(int count);

  Scene& ActiveScene() { return *scene_; }
  // The holder of objects kept across scene loads.
  Scene& PersistentScene() { return *persistent_; }
  // Replaces the active scene by an empty one at once (tests, tools).
  Scene& ResetScene(std::string name = "Untitled");
  // Loads the scene of that name from content at once; throws ContentError on bad content.
  void LoadSceneNow(const std::string& name);
  // Asks for a scene load at the end of this frame (the game's "load scene by name").
  void LoadScene(std::string name) { pendingScene_ = std::move(name); }
  bool HasPendingSceneLoad() const { return !pendingScene_.empty(); }
  void DontDestroyOnLoad(GameObject* object);

  void Destroy(Object* target, float delaySeconds = 0.0f);
  // Destroys now, running OnDisable/OnDestroy (scene teardown, tools).
  void DestroyImmediate(Object* target);

  TimeState& Time() { return time_; }
  Random& Rand() { return random_; }
  Input& GetInput() { return input_; }
  ComponentRegistry& Registry() { return registry_; }
  void SetContent(std::unique_ptr<ContentProvider> content) { content_ = std::move(content); }
  ContentProvider& Content();
  bool HasContent() const { return content_ != nullptr; }

  // The persistent data folder of the app, without a trailing separator (so that a file name
  // follows exactly one "/", whatever --data-dir was given as).
  const std::string& DataFolder() const { return dataFolder_; }
  void SetDataFolder(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    dataFolder_ = std::move(folder);
  }

  // Asks the run to end after this frame (the window closed, a fatal content error...).
  void RequestQuit(int exitCode = 0) {
    quitRequested_ = true;
    exitCode_ = exitCode;
  }
  bool QuitRequested() const { return quitRequested_; }
  int ExitCode() const { return exitCode_; }

  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  // Engine-level system of type T (kept across scene loads), created on first use with T(Engine&).
  template <class T>
  T& GetSystem() {
    return systems_.template Get<T>(*this);
  }
  template <class T>
  T* FindSystem() const {
    return systems_.template Find<T>();
  }

  // Every active and enabled component of type T in the active scene, then in the kept objects.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    auto out = scene_->FindObjectsOfType<T>(includeInactive);
    auto kept = persistent_->FindObjectsOfType<T>(includeInactive);
    out.insert(out.end(), kept.begin(), kept.end());
    return out;
  }

  // Called by the engine's own parts (scene objects, components, routines).
  void OnComponentAdded(Component* c);
  void Activate(Component* c);
  void Deactivate(Component* c);
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopRoutinesOf(const Component* owner);
  void SuspendRoutine(RoutineState* state, WaitKind kind, double seconds);
  long long PhysicsStepCount() const { return physicsSteps_; }

  // Number of live routines (for tests and benchmarks).
  size_t RoutineCount() const {
    size_t n = 0;
    for (const auto& r : routines_) n += !r->finished;
    return n;
  }

 private:
  void RunStarts();
  void RunPhysicsSteps(float dt);
  void ResumeRoutines(WaitKind kind);
  void RunDestruction();
  void DestroyNow(Object* target);
  // Stops a component for good before it is freed: routines, hooks, OnDisable, OnDestroy.
  void TearDown(Component* c);
  void CollectForDestroy(GameObject& object, std::vector<Component*>& out);
  void CallHooks(std::vector<Component*>& list, void (*call)(Component&));
  template <class Fn>
  void ForEachSystem(Fn&& fn);
  void ForgetHooks(Component* c);
  void CompactHookLists();

  EngineConfig config_;
  TimeState time_;
  Random random_;
  Input input_;
  ComponentRegistry registry_;
  std::unique_ptr<ContentProvider> content_;
  int screenWidth_, screenHeight_;
  std::string dataFolder_ = ".";
  bool quitRequested_ = false;
  int exitCode_ = 0;
  double physicsAccumulator_ = 0;
  long long physicsSteps_ = 0;

  SystemSet<Engine> systems_;

  std::vector<Component*> updateList_, lateList_, fixedList_, ikList_;
  bool hooksDirty_ = false;
  std::vector<Ref<Component>> pendingStarts_;

  std::vector<std::shared_ptr<RoutineState>> routines_;
  uint64_t nextRoutineOrder_ = 0;

  std::vector<Ref<Object>> destroyQueue_;
  struct Delayed {
    double time = 0.0;
    Ref<Object> target;
  };
  std::vector<Delayed> delayed_;
  std::string pendingScene_;

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace ink
