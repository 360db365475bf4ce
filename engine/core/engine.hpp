#pragma once
// The engine: owns the active scene, the objects kept across scene loads, time, and its inside
// (hook lists, routine scheduler, destruction; engine/core/detail/lifecycle.hpp). One frame, in
// this order (the phases are those of system.hpp; in a phase, systems run by their declared
// rank, lowest first, the engine's own before the kept objects' scene's before the active
// scene's at equal rank):
//  1. "first active" (Start) hooks of components that became active since the last frame;
//  2. for each physics step due: FixedUpdate hooks, routines waiting for the step, then the
//     PhysicsStep phase: the physics world (100) steps and reports the contacts that began;
//  3. input is sampled;
//  4. Update hooks;
//  5. routines waiting for the next frame or whose seconds are up, in start order; then the
//     AfterUpdate phase: canvas pointer presses and clicks (100), navigation agents (200);
//  6. Tweens phase: tweens (100) advance and run their callbacks;
//  7. Animation phase: animators (100) evaluate, then call OnAnimatorIK(layer) on the
//     components of the objects they animate;
//  8. LateUpdate hooks;
//  9. Particles phase: particle effects (100) advance, drawn or not;
// 10. Render phase: the graphics device (100) readies the scene's renderer (200), which draws,
//     then the audio mixer (300) takes the frame's sounds;
// 11. routines waiting for the end of the frame;
// 12. end-of-frame and delayed destruction, then a requested scene load.
// Input listeners run right after step 3. While the engine is paused a frame is only: input
// sampled, input listeners, the Render phase; game time, physics, routines, tweens and
// animation stand still. A frame in which a listener pauses goes on with the Render phase only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/content_provider.hpp"
#include "engine/core/event.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace ink {

namespace detail {
class Lifecycle;
}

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

  // Destroys at the end of this frame, or after `delaySeconds` of game time.
  void Destroy(Object* target, float delaySeconds = 0.0f);
  // Destroys now, running OnDisable/OnDestroy (scene teardown, tools).
  void DestroyNow(Object* target);

  TimeState& Time() { return time_; }
  Random& Rand() { return random_; }
  Input& GetInput() { return input_; }
  ComponentRegistry& Registry() { return registry_; }
  const ComponentRegistry& Registry() const { return registry_; }
  // This engine's own log, layer names and event trace: nothing shared with another engine.
  Log& GetLog() { return log_; }
  LayerTable& Layers() { return layers_; }
  const LayerTable& Layers() const { return layers_; }
  // Called on every Invoke of a named event of this engine's objects (the trace writer).
  void SetEventTrace(event_trace::Hook hook) { eventTrace_ = std::move(hook); }
  void TraceEvent(const std::string& eventName, const Object* owner,
                  const OperationArg& arg = {}) const;
  // Watchers see every named event raised by this engine's objects, whoever raised it (content
  // bindings such as sounds); one added or removed while they are called counts from the next.
  int WatchEvents(event_trace::Watcher watcher);
  void UnwatchEvents(int id);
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

  // Paused: game time and everything that runs on it stop (see the frame above). Input is still
  // sampled and its listeners called, so a tap or an app event can resume.
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }
  // Called every frame, paused or not, once input has been sampled.
  int AddInputListener(std::function<void()> listener);
  void RemoveInputListener(int id);

  long long PhysicsStepCount() const { return physicsSteps_; }
  // Number of live routines (for tests and benchmarks).
  size_t RoutineCount() const;

 private:
  void RunStarts();
  void RunPhysicsSteps(float dt);
  void ResumeRoutines(WaitKind kind);
  void RunDestruction();
  void SampleInput();
  void CallHooks(HookBits hook, void (*call)(Component&));
  // Runs the systems of one phase: the engine's, the kept objects' scene's, then the active
  // scene's, merged by rank.
  void RunPhase(Phase phase, float dt);

  Log log_;  // first: it outlives everything that may write to it
  LayerTable layers_;
  event_trace::Hook eventTrace_;
  // Shared and replaced whole when a watcher comes or goes, so that raising an event (every
  // frame, for tweened values) holds the list without copying each watcher.
  using EventWatchers = std::vector<std::pair<int, event_trace::Watcher>>;
  std::shared_ptr<const EventWatchers> eventWatchers_ = std::make_shared<EventWatchers>();
  int nextWatcher_ = 1;
  EngineConfig config_;
  TimeState time_;
  Random random_;
  Input input_;
  ComponentRegistry registry_{&log_};
  std::unique_ptr<ContentProvider> content_;
  int screenWidth_, screenHeight_;
  std::string dataFolder_ = ".";
  bool quitRequested_ = false;
  bool paused_ = false;
  std::vector<std::pair<int, std::function<void()>>> inputListeners_;
  int nextInputListener_ = 1;
  int exitCode_ = 0;
  double physicsAccumulator_ = 0;
  long long physicsSteps_ = 0;

  SystemSet<Engine> systems_;
  // Hook lists, routines and destruction; outlives the scenes.
  std::unique_ptr<detail::Lifecycle> life_;
  std::string pendingScene_;

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace ink
