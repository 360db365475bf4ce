#pragma once
// Frame routines: C++20 coroutines resumed by the engine. A routine starts at once: its body
// runs up to its first wait inside the call that starts it.
//
//   Routine Build() { for (;;) { Draw(); co_await NextFrame{}; } }
//   handle = StartRoutine(Build());

#include <coroutine>
#include <exception>
#include <memory>

namespace ink {

class Component;
namespace detail {
class RoutineScheduler;
}

enum class WaitKind { None, NextFrame, EndOfFrame, PhysicsStep, Seconds };

struct RoutineState {
  std::coroutine_handle<> handle;
  Component* owner = nullptr;
  detail::RoutineScheduler* scheduler = nullptr;
  WaitKind wait = WaitKind::None;
  double until = 0;         // for Seconds: game time to resume at
  long long waitFrame = 0;  // frame in which the wait began
  long long waitStep = 0;   // physics step count when the wait began
  bool running = false;
  bool finished = false;
  bool stopped = false;
  uint64_t order = 0;  // start order
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// What a component keeps to stop its routine later; empty once the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
  }
  explicit operator bool() const { return IsRunning(); }
  std::shared_ptr<RoutineState> State() const { return state_.lock(); }
  void Reset() { state_.reset(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace routine_detail {
void Suspend(RoutineState* state, WaitKind kind, double seconds);
}

template <WaitKind Kind>
struct BasicWait {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::Suspend(h.promise().state, Kind, seconds);
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after the every-frame hooks.
struct NextFrame : BasicWait<WaitKind::NextFrame> {};
// Resumes at the end of this frame, after rendering.
struct EndOfFrame : BasicWait<WaitKind::EndOfFrame> {};
// Resumes at the next physics step, before the simulation runs.
struct NextPhysicsStep : BasicWait<WaitKind::PhysicsStep> {};
// Resumes in the first frame whose game time is at least `seconds` later.
struct WaitSeconds : BasicWait<WaitKind::Seconds> {
  explicit WaitSeconds(double s) { seconds = s; }
};

}  // namespace ink
